// SPDX-License-Identifier: Apache-2.0
#include "app/window/recent_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace pictomill {

namespace {

// QSettings cannot be copied; returning it by value works because the caller's object is built in
// place. Used as a temporary, it is destroyed at the end of the statement, which hands a changed
// value over to the permanent storage.
QSettings Stored() {
    return QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"));
}

} // namespace

TRecentPictures::TRecentPictures(QWidget* parent)
    : QMenu(parent) {
    setObjectName("RecentMenu");
    menuAction()->setObjectName("RecentMenuItem");
    setTitle(tr("Open recent"));
    // A stored list longer than Capacity is cut to its first ten entries. With nothing stored the
    // list is empty, and Rebuild greys the menu out.
    files_ = Stored().value(QLatin1String(SettingKey)).toStringList().mid(0, Capacity);
    Rebuild();
}

void TRecentPictures::Add(const QString& file) {
    if (file.isEmpty())
        return;
    // Removing before prepending moves a known file instead of repeating it: A, B, C becomes C, A,
    // B when C is added. Paths are compared as exact strings, so two spellings of one file count
    // as two.
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > Capacity)
        files_.removeLast();
    Store();
}

void TRecentPictures::Clear() {
    files_.clear();
    Store();
}

void TRecentPictures::Choose(const QString& file) {
    if (QFileInfo(file).isFile()) {
        emit OpenRequested(file);
        return;
    }
    // The list is stored and the menu rebuilt before Missing goes out, so a listener already finds
    // the entry gone. A path that now names a folder is dropped too.
    files_.removeAll(file);
    Store();
    emit Missing(file);
}

void TRecentPictures::Store() {
    Stored().setValue(QLatin1String(SettingKey), files_);
    Rebuild();
}

void TRecentPictures::Rebuild() {
    // QMenu::clear deletes the actions the menu owns, the old "Clear" among them, so clear_
    // dangles until it is assigned again below.
    clear();
    for (int k = 0; k < files_.size(); ++k) {
        const QString file = files_[k];
        // Numbered for the keyboard; the folder in the entry tells same-named pictures apart.
        QAction* entry = addAction(QStringLiteral("&%1 %2")
                                       .arg((k + 1) % 10)
                                       .arg(QDir::toNativeSeparators(file).replace(
                                           QLatin1Char('&'), QLatin1String("&&"))));
        entry->setProperty("pictomillKeepsText", true); // a file name, in no language
        // Queued, as is Clear: both rebuild the menu, which deletes the action that fired.
        connect(
            entry, &QAction::triggered, this, [this, file] { Choose(file); }, Qt::QueuedConnection);
    }
    addSeparator();
    clear_ = addAction(tr("Clear"));
    clear_->setObjectName("ClearRecentMenuItem");
    clear_->setEnabled(!files_.isEmpty());
    connect(clear_, &QAction::triggered, this, &TRecentPictures::Clear, Qt::QueuedConnection);
    menuAction()->setEnabled(!files_.isEmpty());
}

} // namespace pictomill
