// SPDX-License-Identifier: Apache-2.0
#include "app/languages/interface_language.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSet>
#include <QSettings>
#include <QTextEdit>
#include <array>

#include "app/languages/table_translator.h"

namespace pictomill {

namespace {

// English must stay first, because LanguageFor falls back to element 0. Column has to match a
// header field of the translation tables letter for letter, since it is searched for there.
// Pointers and references to these entries are handed out and kept, and Choose compares addresses,
// so a copy of an entry would not count as the same language.
constexpr std::array<TLanguage, 25> LanguageTable = {{
    {"ENGLISH", "en", "English"},       {"DANISH", "da", "Dansk"},
    {"SLOVENIAN", "sl", "Slovenščina"}, {"KOREAN (HANGUL)", "ko", "한국어"},
    {"AFRIKAANS", "af", "Afrikaans"},   {"ARABIC", "ar", "العربية"},
    {"CZECH", "cs", "Čeština"},         {"DUTCH", "nl", "Nederlands"},
    {"FINNISH", "fi", "Suomi"},         {"FRENCH", "fr", "Français"},
    {"GERMAN", "de", "Deutsch"},        {"GREEK", "el", "Ελληνικά"},
    {"HUNGARIAN", "hu", "Magyar"},      {"ITALIAN", "it", "Italiano"},
    {"JAPANESE", "ja", "日本語"},       {"LATVIAN", "lv", "Latviešu"},
    {"POLISH", "pl", "Polski"},         {"PORTUGUESE", "pt", "Português"},
    {"ROMANIAN", "ro", "Română"},       {"RUSSIAN", "ru", "Русский"},
    {"SERBIAN", "sr", "Српски"},        {"SIMPLIFIED CHINESE", "zh", "简体中文"},
    {"SPANISH", "es", "Español"},       {"SWEDISH", "sv", "Svenska"},
    {"TURKISH", "tr", "Türkçe"},
}};

// The texts a window shows that are the program's own: labels, buttons, actions, group titles,
// tooltips, window captions and the names screen readers say. What the user typed, and menus
// (whose title is their action's text), are left alone.
constexpr std::array<const char*, 5> TextProperties = {"text", "title", "toolTip", "windowTitle",
                                                       "accessibleName"};

bool HoldsUserText(const QObject* object) {
    // pictomillKeepsText marks texts in no language or in their own: file names, language names.
    return object->property("pictomillKeepsText").toBool() ||
           qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object) ||
           qobject_cast<const QAbstractSpinBox*>(object) ||
           qobject_cast<const QComboBox*>(object) || qobject_cast<const QMenu*>(object);
}

// Puts one text of `object` from the language `from` into `to` (null: English). The English
// wording a text was last put into a language from is kept on the object, so "&File" comes back
// with its mnemonic; a text the program has changed since is traced back through the tables.
void Retranslate(QObject* object, const char* name, const TTableTranslator* from,
                 const TTableTranslator* to) {
    // Objects of many classes come here, so a property that is missing, read-only or not a string
    // is passed over.
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0 || !meta->property(index).isWritable() ||
        meta->property(index).metaType().id() != QMetaType::QString)
        return;
    if (qstrcmp(name, "toolTip") == 0 && qobject_cast<QAction*>(object))
        return; // an action's tooltip follows its text unless set
    const QString shown = object->property(name).toString();
    if (shown.isEmpty())
        return;
    // Two dynamic properties for each text property hold its English wording and the text last put
    // on show.
    const QByteArray englishKey = QByteArray("pictomillEnglish_") + name;
    const QByteArray shownKey = QByteArray("pictomillShown_") + name;
    QString english;
    // The stored wording counts only while the text on show is still the one put there. Before the
    // first change neither key is set, and an empty string cannot equal the non-empty shown text,
    // so the reverse lookup below runs.
    if (object->property(shownKey).toString() == shown)
        english = object->property(englishKey).toString();
    if (english.isEmpty()) {
        // A text the former table cannot trace, or one shown while the language was English, is
        // itself taken as the English wording.
        english = from ? from->EnglishFor(shown) : QString();
        if (english.isEmpty())
            english = shown;
    }
    QString next = to ? to->Lookup(english) : QString();
    // Without a translation the text goes back to English rather than staying in the former
    // language.
    if (next.isEmpty())
        next = english;
    if (next != shown)
        object->setProperty(name, next);
    // Both keys are written even if the text did not change, so the next switch starts from the
    // English wording instead of a reverse lookup.
    object->setProperty(englishKey, english);
    object->setProperty(shownKey, next);
}

void RetranslateOpenWindows(const TTableTranslator* from, const TTableTranslator* to) {
    // Actions are not widgets and have to be gathered from them. One action can sit in several
    // widgets, and the set makes sure it is handled once.
    QSet<QObject*> objects;
    for (QWidget* widget : QApplication::allWidgets()) {
        objects.insert(widget);
        for (QAction* action : widget->actions())
            objects.insert(action);
        // Finds actions a widget owns but has not added to itself, which actions() leaves out.
        for (QAction* action : widget->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            objects.insert(action);
    }
    for (QObject* object : std::as_const(objects)) {
        if (HoldsUserText(object))
            continue;
        for (const char* name : TextProperties)
            Retranslate(object, name, from, to);
    }
}

} // namespace

std::span<const TLanguage> Languages() {
    return LanguageTable;
}

// The comparison is case-sensitive. An empty code, as read from settings with no stored choice,
// matches no entry.
const TLanguage* FindLanguage(const QString& code) {
    for (const TLanguage& language : LanguageTable)
        if (code == QLatin1String(language.Code))
            return &language;
    return nullptr;
}

const TLanguage& LanguageFor(const QLocale& locale) {
    // The Chinese column is in simplified characters: a traditional-script locale reads English
    // rather than a script its reader did not choose.
    if (locale.language() == QLocale::Chinese &&
        (locale.script() == QLocale::TraditionalHanScript ||
         (locale.script() == QLocale::AnyScript &&
          (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
           locale.territory() == QLocale::Macao))))
        return LanguageTable[0];
    // Asks for the two-letter form the table holds. A language that has none gives an empty code,
    // which finds nothing and so ends in English.
    const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    const TLanguage* language = FindLanguage(code);
    return language ? *language : LanguageTable[0];
}

QList<TTranslatorCredit> TranslatorCredits() {
    QFile file(QLatin1String(TTableTranslator::MainTablePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList header, names, addresses;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList fields =
            QString::fromUtf8(raw).remove(QLatin1Char('\r')).split(QLatin1Char('\t'));
        // Rows are told apart by their first field. split gives at least one field even for an
        // empty line, so first() always has something to read.
        if (fields.first() == QLatin1String("LINES"))
            header = fields;
        else if (fields.first() == QLatin1String("Translator"))
            names = fields;
        else if (fields.first() == QLatin1String("e-mail"))
            addresses = fields;
    }
    QList<TTranslatorCredit> credits;
    for (const TLanguage& language : LanguageTable) {
        // The credits stand in the same columns as the header's language names. value() gives an
        // empty string past the end of a row or when the row was not found: a missing name drops
        // the language, while a missing address only leaves that field empty.
        const qsizetype column = header.indexOf(QLatin1String(language.Column));
        if (qstrcmp(language.Code, "en") == 0 || column < 0 || names.value(column).isEmpty())
            continue;
        credits.append(
            {QString::fromUtf8(language.Endonym), names.value(column), addresses.value(column)});
    }
    return credits;
}

TInterfaceLanguage::TInterfaceLanguage(const QLocale& locale, QObject* parent)
    : QObject(parent) {
    const QSettings settings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"));
    const TLanguage* remembered =
        FindLanguage(settings.value(QLatin1String(SettingKey)).toString());
    Apply(remembered ? *remembered : LanguageFor(locale));
}

TInterfaceLanguage::~TInterfaceLanguage() {
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    // The direction belongs to the whole application and would otherwise outlast this object.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TInterfaceLanguage::Choose(const TLanguage& language) {
    // Stored before the test for the current language, so that choosing the language the locale
    // had already picked still makes it the remembered one.
    QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"))
        .setValue(QLatin1String(SettingKey), QLatin1String(language.Code));
    if (&language == current_)
        return;
    // The former translator has to outlive Apply, because only its table can trace the shown texts
    // back to English. Moving it out also leaves translator_ null, which is how it stays when the
    // new language is English.
    std::unique_ptr<TTableTranslator> previous = std::move(translator_);
    Apply(language);
    RetranslateOpenWindows(previous.get(), translator_.get());
    // Taken out before previous goes out of scope and is destroyed. Until then both may be
    // installed, and Qt asks the newest first.
    if (previous)
        QCoreApplication::removeTranslator(previous.get());
    emit Changed(language);
}

void TInterfaceLanguage::Apply(const TLanguage& language) {
    current_ = &language;
    if (qstrcmp(language.Code, "en") != 0) {
        auto translator = std::make_unique<TTableTranslator>();
        // translator_ is set only after a successful load, so a translator with no texts is never
        // installed.
        if (translator->Load(QLatin1String(language.Column))) {
            translator_ = std::move(translator);
            QCoreApplication::installTranslator(translator_.get());
        }
    }
    // Set for left-to-right languages too: going from Arabic to German has to turn the layout
    // back.
    QApplication::setLayoutDirection(QLocale(QLatin1String(language.Code)).textDirection());
}

} // namespace pictomill
