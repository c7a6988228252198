// SPDX-License-Identifier: Apache-2.0
#pragma once
// TRecentPictures: File > "Open recent", the last ten pictures opened, newest first, kept between
// runs in Qt's settings (organisation and application "Pictomill", key "Files/RecentPictures").
// Choosing one that no longer exists removes it and says so; "Clear" forgets them all.

#include <QMenu>
#include <QStringList>

namespace pictomill {

class TRecentPictures : public QMenu {
    Q_OBJECT

public:
    static constexpr int Capacity = 10;
    static constexpr const char* SettingKey = "Files/RecentPictures";

    explicit TRecentPictures(QWidget* parent = nullptr);

    QStringList Files() const { return files_; }
    // Puts `file` (absolute) first, once.
    void Add(const QString& file);
    void Clear();

signals:
    // An entry whose file exists was chosen.
    void OpenRequested(const QString& file);
    // An entry whose file is gone was chosen, and removed.
    void Missing(const QString& file);

private:
    void Choose(const QString& file);
    void Store();
    void Rebuild();

    QStringList files_;
    QAction* clear_ = nullptr;
};

} // namespace pictomill
