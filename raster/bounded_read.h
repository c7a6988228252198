// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a picture file with a bound. A picture file is read only as far as its format needs
// (a JPEG to its end marker, a PNG to its IEND chunk), and never beyond MaxPictureFileBytes,
// whatever the input is: a regular file, a named pipe, a device (/dev/zero never ends) or
// standard input. Reading is what the loader does first, so a hostile input costs at most the
// bound's memory and the time to read it.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <chrono>

namespace pictomill {

// The largest picture the decoders may hold (16384 x 16384 pixels of four bytes, uncompressed)
// and room for its metadata.
inline constexpr qint64 MaxPictureFileBytes = (1024ll + 64) << 20;

// The bytes of a picture file. Raises PictureFileError for a folder, a missing or unreadable
// file, an empty one, and one larger than the bound.
QByteArray ReadPictureFile(const QString& file);

// The same from an open device (standard input), `file` naming it in errors. A pipe or a
// terminal is waited on with the interrupt in view, as WaitForDescriptor waits.
QByteArray ReadPictureDevice(QIODevice& device, const QString& file);

// Waiting on a named pipe, a terminal or a device, whose other end may keep the program waiting
// for ever (a pipe nobody writes into or reads from). Each wait looks at the decode interrupt
// (decode_interrupt.h) several times a second, and an interrupt ends it with
// PictureDecodeInterrupted naming `file`. Any thread.

// Waits until `fd` is ready for `events` (poll's POLLIN or POLLOUT), or has hung up.
void WaitForDescriptor(int fd, short events, const QString& file);

// A bound on every wait for data (POLLIN) on this thread while the scope lasts: a pipe or a
// device that gives nothing for that long is refused with PictureFileError ("it gave no data
// for 10 s"). The renderer waits as long as its user lets it; a window, which cannot tell a
// slow writer from none, opens files within one. Scopes nest; the innermost holds.
class TDataWaitBound {
public:
    explicit TDataWaitBound(std::chrono::milliseconds bound);
    ~TDataWaitBound();
    TDataWaitBound(const TDataWaitBound&) = delete;
    TDataWaitBound& operator=(const TDataWaitBound&) = delete;

private:
    std::chrono::milliseconds outer_;
};

// Opens `file`, a named pipe or a device, with `access` (O_RDONLY or O_WRONLY), never waiting in
// open() itself: a pipe opened for writing is tried again until it has a reader. The
// descriptor (close-on-exec, blocking) is the caller's. Raises PictureFileError.
int OpenStreamFile(const QString& file, int access);

} // namespace pictomill
