// SPDX-License-Identifier: Apache-2.0
#include "raster/staged_file.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "raster/file_name.h"
#include "raster/picture_file_error.h"

namespace pictomill {

namespace {

// The system's reason for errno, with what it means for the user where that is not plain.
QString Reason(int error) {
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full (%1)").arg(system);
    case EFBIG:
        return QStringLiteral("the file would exceed the size this process may write (%1)")
            .arg(system);
    default:
        return system;
    }
}

[[noreturn]] void Fail(const QString& file, const char* doing, int error) {
    throw PictureFileError(file, QStringLiteral("%1: %2").arg(QLatin1String(doing), Reason(error)));
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// The folder of an absolute path's bytes, and its last part. Names are handled as the bytes
// the file system holds (file_name.h), which need not be UTF-8.
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray LastPartOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file a name writes: a symbolic link to an existing file is followed to it, since
// replacing the link would replace what it points to, as writing through it would. Absolute.
QByteArray TargetOf(const QByteArray& name) {
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(name.constData(), nullptr)) {
            const QByteArray target(resolved);
            std::free(resolved);
            return target;
        }
    }
    if (name.startsWith('/'))
        return name;
    char* here = ::getcwd(nullptr, 0);
    const QByteArray folder = here ? QByteArray(here) : QByteArray(".");
    std::free(here);
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

// The folder is synced as well, so that the rename itself survives a power cut.
void SyncFolder(const QByteArray& path) {
    const int fd = ::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// rename() that fails with EEXIST instead of replacing. File systems without RENAME_NOREPLACE
// get the same guarantee from link(), which never replaces either.
int RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

// The file system's longest name in `folder` (255 bytes on every common one).
std::size_t NameMax(const QByteArray& folder) {
    const long max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return max > 0 ? std::size_t(max) : std::size_t(NAME_MAX);
}

// A hidden temporary name for `name` (encoded) that the file system takes: the name is cut,
// at a whole character, to leave room for the dot, the random part and ".part".
QByteArray TemporaryName(QByteArray name, std::size_t nameMax, quint32 random) {
    const QByteArray tail = "." + QByteArray::number(random, 16).rightJustified(8, '0') + ".part";
    const std::size_t room = nameMax > std::size_t(tail.size()) + 1 ? nameMax - tail.size() - 1 : 0;
    if (std::size_t(name.size()) > room) {
        name.truncate(qsizetype(room));
        while (!name.isEmpty() && (quint8(name.back()) & 0xC0) == 0x80) // inside a character
            name.chop(1);
        if (!name.isEmpty() && quint8(name.back()) >= 0xC0) // a character's first byte
            name.chop(1);
    }
    return "." + name + tail;
}

// An existing file that is not a regular file (a device, a named pipe), reached through any
// links: it is written in place, since replacing it would put a regular file where the
// device or pipe was.
bool IsSpecial(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

} // namespace

TStagedFile::TStagedFile(const QString& file, const QByteArray& bytes)
    : file_(file) {
    target_ = TargetOf(FileNameBytes(file));
    struct stat existing {};
    if (::stat(target_.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        throw PictureFileError(file, QStringLiteral("this is a folder"));
    if (IsSpecial(target_)) {
        direct_ = bytes; // written at the commit, so that an interruption still writes nothing
        return;
    }

    // A hidden name in the same folder: the rename must not cross file systems.
    int fd = -1;
    const QByteArray folder = FolderOf(target_);
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary_ = (folder.endsWith('/') ? folder : folder + '/') +
                     TemporaryName(LastPartOf(target_), NameMax(folder),
                                   QRandomGenerator::global()->generate());
        fd = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        Fail(file, "cannot create the file", error);
    }
    struct stat old {};
    if (::stat(target_.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    const bool written = WriteAll(fd, bytes.constData(), std::size_t(bytes.size()));
    int error = errno;
    // A full disk may show itself only when the data is flushed, or even at close.
    const bool synced = written && ::fsync(fd) == 0;
    if (written && !synced)
        error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && synced && !closed)
        error = errno;
    if (!written || !synced || !closed) {
        ::unlink(temporary_.constData());
        temporary_.clear();
        Fail(file, "cannot write the picture", error);
    }
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : file_(std::move(other.file_))
    , target_(std::move(other.target_))
    , temporary_(std::exchange(other.temporary_, QByteArray()))
    , direct_(std::exchange(other.direct_, QByteArray())) {}

TStagedFile::~TStagedFile() {
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
}

void TStagedFile::Commit() {
    if (temporary_.isEmpty()) {
        CommitDirectly();
        return;
    }
    if (::rename(temporary_.constData(), target_.constData()) != 0)
        Fail(file_, "cannot replace the file", errno); // the destructor removes the new one
    temporary_.clear();
    SyncFolder(target_);
}

bool TStagedFile::CommitUnlessExists() {
    if (RenameNoReplace(temporary_, target_) != 0) {
        const int error = errno;
        ::unlink(temporary_.constData());
        temporary_.clear();
        if (error == EEXIST)
            return false;
        Fail(file_, "cannot create the file", error);
    }
    temporary_.clear();
    SyncFolder(target_);
    return true;
}

// A pipe with no reader refuses at once rather than blocking the commit (and with it Ctrl-C);
// the writes themselves wait for the reader as usual.
void TStagedFile::CommitDirectly() {
    const int fd = ::open(target_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENXIO)
        throw PictureFileError(file_, QStringLiteral("cannot write to this pipe: nothing reads "
                                                     "from it"));
    if (fd < 0)
        Fail(file_, "cannot write to this file", errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, direct_.constData(), std::size_t(direct_.size()));
    const int error = errno;
    ::close(fd);
    if (!written)
        Fail(file_, "cannot write the picture", error);
    direct_.clear();
}

QString TStagedFile::TemporaryPath() const {
    return FileNameFromBytes(temporary_);
}

} // namespace pictomill
