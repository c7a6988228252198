// SPDX-License-Identifier: Apache-2.0
#include "raster/bounded_read.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "raster/decode_interrupt.h"
#include "raster/file_name.h"
#include "raster/picture_damage.h"
#include "raster/picture_file.h"
#include "raster/picture_file_error.h"

namespace pictomill {

namespace {

// The first read, enough for any header; each later one doubles what was read, so that looking
// for the picture's end after each costs no more than reading.
constexpr qint64 FirstChunkBytes = 1 << 16;

QString TooLarge(qint64 bytes) {
    return QStringLiteral("the file is larger than any picture that can be opened (more than %1 "
                          "MB%2)")
        .arg(MaxPictureFileBytes >> 20)
        .arg(bytes > 0 ? QStringLiteral(": %1 MB").arg(bytes >> 20) : QString());
}

// Whether any reader knows the format from the first bytes; the readers judge by content alone,
// so bytes that none knows need not be read further (/dev/zero, a text file).
bool Recognised(const QByteArray& head) {
    return !PictureFormatOf(head).isEmpty();
}

// How long a wait on a pipe goes between looks at the interrupt: well inside the half second
// in which an interrupted program should be gone.
constexpr int InterruptLookMs = 50;

// A pipe or a terminal, which may hold its bytes back: a device read straight from its
// descriptor, and not a file on disk.
int WaitableHandle(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file && file->isSequential() ? file->handle() : -1;
}

// No bound on a wait for data: the renderer's, which its user may end.
constexpr std::chrono::milliseconds NoDataWaitBound{-1};
thread_local std::chrono::milliseconds dataWaitBound = NoDataWaitBound;

QString GaveNoData(std::chrono::milliseconds bound) {
    return QStringLiteral("it gave no data for %1 s").arg(double(bound.count()) / 1000.0);
}

// What an interrupt stopped, when it stopped a wait on a pipe rather than a decoding.
QString WaitingForData() {
    return QStringLiteral("stopped while waiting for data");
}

QString WaitingToWrite() {
    return QStringLiteral("stopped while waiting for a reader");
}

QString OutOfMemory() {
    return QStringLiteral("not enough memory to read the file");
}

// Reads in growing chunks until the device ends, the picture's end is in hand, or the bound
// is passed. `known` is the device's size when it has one (0 otherwise).
QByteArray ReadBounded(QIODevice& device, const QString& file, qint64 known) {
    QByteArray bytes;
    try {
        qint64 chunk = FirstChunkBytes;
        for (;;) {
            const qint64 before = bytes.size();
            const qint64 want = std::min(chunk, MaxPictureFileBytes + 1 - before);
            bytes.resize(before + want);
            qint64 got = 0;
            const int handle = WaitableHandle(device);
            while (got < want) {
                if (handle >= 0)
                    WaitForDescriptor(handle, POLLIN, file);
                const qint64 n = device.read(bytes.data() + before + got, want - got);
                if (n < 0)
                    throw PictureFileError(file, device.errorString());
                if (n == 0 && !device.waitForReadyRead(-1))
                    break;
                got += n;
            }
            bytes.resize(before + got);
            if (const auto end = PictureEnd(bytes)) {
                bytes.truncate(*end);
                return bytes;
            }
            if (got < want) // the input ended
                return bytes;
            if (before == 0 && !Recognised(bytes))
                return bytes; // the decoder says that this is not a picture
            if (bytes.size() > MaxPictureFileBytes)
                throw PictureFileError(file, TooLarge(known));
            chunk = bytes.size();
        }
    } catch (const std::bad_alloc&) {
        throw PictureFileError(file, OutOfMemory());
    }
}

// Reads up to `count` bytes of `in` into `to`; the number read.
qint64 ReadInto(QFile& in, char* to, qint64 count, const QString& file) {
    qint64 got = 0;
    while (got < count) {
        const qint64 n = in.read(to + got, count - got);
        if (n < 0)
            throw PictureFileError(file, in.errorString());
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Makes `count` bytes at `to` zero. Whole pages are given back instead of written: they read
// as zeros, cost no memory until written, and a later read maps the one zero page.
void Zero(char* to, qint64 count) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = std::uintptr_t(to);
    const auto end = begin + std::uintptr_t(count);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (first >= last ||
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        std::memset(to, 0, std::size_t(count));
        return;
    }
    std::memset(to, 0, first - begin);
    std::memset(reinterpret_cast<char*>(last), 0, end - last);
}

// Reads bytes from..size of the regular file `fd` to the same offsets of `to`; the offset where
// the file ended. The holes of a sparse file (what the file system holds no data for) read as
// zeros without being read: a 1000 MB file of a few kilobytes of data costs no more than those,
// where reading it would make the kernel zero a gigabyte of pages.
qint64 ReadExtents(int fd, char* to, qint64 from, qint64 size, const QString& file) {
    qint64 at = from;
    while (at < size) {
        off_t data = lseek(fd, at, SEEK_DATA);
        if (data < 0)
            data = errno == ENXIO ? size : at; // only a hole is left, or holes are not told
        data = std::min<qint64>(data, size);
        if (data > at) {
            Zero(to + at, data - at);
            at = data;
            continue;
        }
        off_t hole = lseek(fd, at, SEEK_HOLE);
        const qint64 end = hole < 0 ? size : std::min<qint64>(hole, size);
        while (at < end) {
            const ssize_t n = pread(fd, to + at, std::size_t(end - at), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw PictureFileError(file, qt_error_string(errno));
            if (n == 0)
                return at; // the file was cut short while it was read
            at += n;
        }
    }
    return at;
}

// Where the data of a file of `size` bytes ends: the start of the hole that runs to its end, or
// `size` when there is none or the file system does not tell.
qint64 DataEnd(int fd, qint64 size) {
    qint64 end = 0;
    for (qint64 at = 0; at < size;) {
        const off_t data = lseek(fd, at, SEEK_DATA);
        if (data < 0)
            return errno == ENXIO ? end : size;
        const off_t hole = lseek(fd, data, SEEK_HOLE);
        if (hole < 0)
            return size;
        end = at = hole;
    }
    return std::min(end, size);
}

// A file of known size: its head first, judged against the size, then the rest straight into
// the same bytes, its holes left unread. A format that marks its end (JPEG, PNG) cannot have
// that mark in the zeros of a hole at the file's end, so such a hole is not even taken in: the
// picture ended before it, or is cut short either way. A sparse file of 1000 MB costs the few
// kilobytes it holds, where reading its hole, or only touching it in memory, would cost the
// gigabyte.
QByteArray ReadRegularFile(QFile& in, const QString& file) {
    const qint64 size = in.size();
    QByteArray bytes;
    try {
        bytes.resize(std::min(size, FirstChunkBytes));
        qint64 got = ReadInto(in, bytes.data(), bytes.size(), file);
        bytes.truncate(got);
        if (const QString damage = OversizedFileDamage(bytes, size); !damage.isEmpty())
            throw PictureFileError(file, QStringLiteral("the file is damaged: %1").arg(damage));
        if (got == FirstChunkBytes && size > got) {
            const qint64 end =
                MarksItsEnd(bytes) ? std::max(got, DataEnd(in.handle(), size)) : size;
            bytes.resize(end);
            got = ReadExtents(in.handle(), bytes.data(), got, end, file);
            bytes.truncate(got);
        }
    } catch (const std::bad_alloc&) {
        throw PictureFileError(file, OutOfMemory());
    }
    if (bytes.isEmpty())
        throw PictureFileError(file, QStringLiteral("the file is empty"));
    return bytes;
}

} // namespace

TDataWaitBound::TDataWaitBound(std::chrono::milliseconds bound)
    : outer_(dataWaitBound) {
    dataWaitBound = bound;
}

TDataWaitBound::~TDataWaitBound() {
    dataWaitBound = outer_;
}

void WaitForDescriptor(int fd, short events, const QString& file) {
    const auto start = std::chrono::steady_clock::now();
    const bool bounded = (events & POLLIN) != 0 && dataWaitBound != NoDataWaitBound;
    for (;;) {
        if (bounded && std::chrono::steady_clock::now() - start > dataWaitBound)
            throw PictureFileError(file, GaveNoData(dataWaitBound));
        if (DecodeInterrupted())
            throw PictureDecodeInterrupted(file, (events & POLLOUT) != 0 ? WaitingToWrite()
                                                                         : WaitingForData());
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, 1, InterruptLookMs);
        if (ready > 0)
            return; // ready, or an error or hang-up that the read or write will tell
        if (ready < 0 && errno != EINTR)
            throw PictureFileError(file, qt_error_string(errno));
    }
}

int OpenStreamFile(const QString& file, int access) {
    const QByteArray name = FileNameBytes(file);
    for (;;) {
        if (DecodeInterrupted())
            throw PictureDecodeInterrupted(file, access == O_RDONLY ? WaitingForData()
                                                                    : WaitingToWrite());
        // A pipe opened for reading opens at once and is waited on as it is read; one opened
        // for writing without a reader fails with ENXIO until a reader comes.
        const int fd = open(name.constData(), access | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno == ENXIO)
            std::this_thread::sleep_for(std::chrono::milliseconds(InterruptLookMs));
        else if (errno != EINTR)
            throw PictureFileError(file, qt_error_string(errno));
    }
}

QByteArray ReadPictureDevice(QIODevice& device, const QString& file) {
    QByteArray bytes = ReadBounded(device, file, 0);
    if (bytes.isEmpty())
        throw PictureFileError(file, QStringLiteral("the file is empty"));
    return bytes;
}

QByteArray ReadPictureFile(const QString& file) {
    // Unbuffered throughout: the chunks go straight into the bytes, and a device is not read
    // ahead. A name that begins with ':' is one of Qt's resources (the sample), which only Qt
    // opens; every other name is opened by its bytes (file_name.h).
    QFile in;
    if (file.startsWith(QLatin1Char(':'))) {
        in.setFileName(file);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw PictureFileError(file, in.errorString());
        return ReadPictureDevice(in, file);
    }
    struct stat status {};
    const bool exists = StatFileName(file, status);
    if (exists && S_ISDIR(status.st_mode))
        throw PictureFileError(file, QStringLiteral("this is a folder, not a picture file"));
    // A named pipe or a device: open() would wait for a writer, so it is opened apart.
    const bool regular = exists && S_ISREG(status.st_mode);
    const int fd = exists && !regular
                       ? OpenStreamFile(file, O_RDONLY)
                       : ::open(FileNameBytes(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PictureFileError(file, errno == ENOENT ? QStringLiteral("there is no such file")
                                                     : qt_error_string(errno));
    if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        close(fd);
        throw PictureFileError(file, in.errorString());
    }
    // A regular file within the bound is read whole, once its head has shown that the picture
    // it describes could be that long; anything else (a longer file, a pipe, a device) in
    // chunks, as far as its picture goes.
    if (regular && in.size() <= MaxPictureFileBytes)
        return ReadRegularFile(in, file);
    return ReadPictureDevice(in, file);
}

} // namespace pictomill
