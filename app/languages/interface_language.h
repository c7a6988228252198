// SPDX-License-Identifier: Apache-2.0
#pragma once
// The language of the window's texts: one of the 25 the translation tables hold, English when
// none fits. The user's choice ("Change language…" in the Settings menu) is remembered in the
// program's settings (key Interface/Language, the language's code); without one the system's
// locale decides. Arabic lays the windows out right to left.
//
// A change takes effect at once: the texts every open window shows are put into the new language
// (each shown text is traced back to its English wording through the tables), and windows built
// later take their texts from the translator as they are built.

#include <QLocale>
#include <QObject>
#include <memory>
#include <span>

#include "dialogs/about_form.h"

namespace pictomill {

class TTableTranslator;

struct TLanguage {
    const char* Column;  // the tables' header: "GERMAN"
    const char* Code;    // ISO 639-1, as the locale and the settings name it: "de"
    const char* Endonym; // the language's name in itself: "Deutsch"
};

// The 25 languages in the tables' column order, English first.
std::span<const TLanguage> Languages();
// The language of a locale ("de_AT" gives German, "zh_CN" Simplified Chinese); English when the
// tables hold none for it.
const TLanguage& LanguageFor(const QLocale& locale);
// By code; nullptr for none.
const TLanguage* FindLanguage(const QString& code);

// The translation table's credit rows ("Translator", "e-mail"), one entry a language other than
// English, named in itself.
QList<TTranslatorCredit> TranslatorCredits();

class TInterfaceLanguage : public QObject {
    Q_OBJECT

public:
    static constexpr const char* SettingKey = "Interface/Language";

    // Installs the remembered language, or without one the language of `locale`. Build the
    // windows afterwards, so their texts are in it from the start.
    explicit TInterfaceLanguage(const QLocale& locale = QLocale::system(),
                                QObject* parent = nullptr);
    ~TInterfaceLanguage() override;

    const TLanguage& Current() const { return *current_; }
    // Switches every open window to `language` at once and remembers the choice.
    void Choose(const TLanguage& language);

signals:
    void Changed(const TLanguage& language);

private:
    void Apply(const TLanguage& language);

    const TLanguage* current_ = nullptr;
    std::unique_ptr<TTableTranslator> translator_; // null for English
};

} // namespace pictomill
