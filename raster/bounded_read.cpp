// SPDX-License-Identifier: Apache-2.0
#include "raster/bounded_read.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "raster/decode_interrupt.h"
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

// A file of known size: its head first, judged against the size, then the rest straight into
// the same bytes.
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
            bytes.resize(size);
            got += ReadInto(in, bytes.data() + got, size - got, file);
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

void WaitForDescriptor(int fd, short events, const QString& file) {
    for (;;) {
        if (DecodeInterrupted())
            throw PictureDecodeInterrupted(file);
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, 1, InterruptLookMs);
        if (ready > 0)
            return; // ready, or an error or hang-up that the read or write will tell
        if (ready < 0 && errno != EINTR)
            throw PictureFileError(file, qt_error_string(errno));
    }
}

int OpenStreamFile(const QString& file, int access) {
    const QByteArray name = QFile::encodeName(file);
    for (;;) {
        if (DecodeInterrupted())
            throw PictureDecodeInterrupted(file);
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
    const QFileInfo info(file);
    if (info.isDir())
        throw PictureFileError(file, QStringLiteral("this is a folder, not a picture file"));
    QFile in(file);
    if (info.exists() && !info.isFile()) {
        // A named pipe or a device: open() would wait for a writer, so it is opened apart.
        const int fd = OpenStreamFile(file, O_RDONLY);
        if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
            close(fd);
            throw PictureFileError(file, in.errorString());
        }
        return ReadPictureDevice(in, file);
    }
    // Unbuffered: the chunks go straight into the bytes, and a device is not read ahead.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw PictureFileError(file, info.exists() || file.startsWith(QLatin1Char(':'))
                                         ? in.errorString()
                                         : QStringLiteral("there is no such file"));
    // A regular file within the bound is read whole, once its head has shown that the picture
    // it describes could be that long; anything else (a longer file, a pipe, a device) in
    // chunks, as far as its picture goes.
    const bool regular = info.isFile() && !in.isSequential();
    if (regular && in.size() <= MaxPictureFileBytes)
        return ReadRegularFile(in, file);
    return ReadPictureDevice(in, file);
}

} // namespace pictomill
