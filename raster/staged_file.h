// SPDX-License-Identifier: Apache-2.0
#pragma once
// A file written beside its final name and moved over that name only when committed. A reader
// of the name sees the old file or the whole new one, never a part; a failure, an exception or
// an interruption before the commit leaves the old file as it was and no temporary file behind.

#include <QByteArray>
#include <QString>

namespace pictomill {

class TStagedFile {
public:
    // Writes bytes to a new file in the folder of `file` and flushes them to the disk. The new
    // file gets the permissions of the file it will replace, or the usual ones for a new file.
    // Raises PictureFileError with the system's reason ("No space left on device").
    TStagedFile(const QString& file, const QByteArray& bytes);
    // Removes the temporary file unless it was committed.
    ~TStagedFile();
    TStagedFile(TStagedFile&& other) noexcept;
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;
    TStagedFile& operator=(TStagedFile&&) = delete;

    // Moves the written file over `file` in one step. Raises PictureFileError. An existing
    // `file` that is not a regular file (a device, a named pipe, or a link to one) is not
    // replaced: the bytes are written into it here.
    void Commit();
    // Moves the written file to `file` in one step unless something already has that name, even
    // a file that appeared after this one was staged: then it returns false, leaves that file as
    // it was and removes the staged one. Raises PictureFileError.
    bool CommitUnlessExists();

    // Where the bytes wait until the commit (empty once committed).
    QString TemporaryPath() const;

private:
    QString file_;
    QByteArray target_;    // the name to replace, a link's target resolved
    QByteArray temporary_; // empty when committed or moved from
    QByteArray direct_;    // the bytes for a file written in place, until the commit

    void CommitDirectly();
};

} // namespace pictomill
