// SPDX-License-Identifier: Apache-2.0
#include "raster/quiet_decoding.h"

#include <QtGlobal>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <tiffio.h>
#include <unistd.h>

namespace pictomill {

namespace {

thread_local TQuietDecoding* listening = nullptr;

QtMessageHandler previousQtHandler = nullptr;
TIFFErrorHandler previousTiffWarning = nullptr;
TIFFErrorHandler previousTiffError = nullptr;

// Qt's JPEG reader passes libjpeg's messages on under a category of its own; its PNG reader
// prefixes libpng's.
TDecoderMessage FromQt(const QMessageLogContext& context, const QString& message) {
    static const QLatin1String pngWarning("libpng warning: "), pngError("libpng error: ");
    if (context.category && qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0)
        return {TDecoderSource::Jpeg, message};
    if (message.startsWith(pngWarning))
        return {TDecoderSource::PngWarning, message.mid(pngWarning.size())};
    if (message.startsWith(pngError))
        return {TDecoderSource::PngError, message.mid(pngError.size())};
    return {TDecoderSource::Other, message};
}

void HearQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const TDecoderMessage heard = FromQt(context, message);
    if (type == QtFatalMsg || !TQuietDecoding::Hear(heard.source, heard.text)) {
        if (previousQtHandler)
            previousQtHandler(type, context, message);
    }
}

// libtiff reports through two process-wide callbacks of its own and, left alone, prints to
// stderr; Qt's TIFF reader does not hook them.
void ForwardTiff(TDecoderSource source, TIFFErrorHandler previous, const char* module,
                 const char* format, va_list args) {
    va_list forwarded;
    va_copy(forwarded, args);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    // The module is libtiff's function or the name the reader gave the file ("foo" in Qt's),
    // neither of which tells the user anything; the text says what is wrong.
    const QString message = QString::fromLocal8Bit(text);
    if (!TQuietDecoding::Hear(source, message) && previous)
        previous(module, format, forwarded);
    va_end(forwarded);
}

void HearTiffWarning(const char* module, const char* format, va_list args) {
    ForwardTiff(TDecoderSource::TiffWarning, previousTiffWarning, module, format, args);
}

void HearTiffError(const char* module, const char* format, va_list args) {
    ForwardTiff(TDecoderSource::TiffError, previousTiffError, module, format, args);
}

// Qt's PNG reader leaves libpng's errors to libpng, which prints them on stderr itself
// ("libpng error: bad adaptive filter value") before Qt's reader gives up. So stderr becomes a
// stream of ours: text said on a thread with a scope open is heard, a line at a time, and
// everything else goes to the standard error descriptor as before, unbuffered as stderr is.
thread_local std::string partialLine;

ssize_t WriteStandardError(void*, const char* data, std::size_t size) {
    if (!TQuietDecoding::Listening()) {
        for (std::size_t written = 0; written < size;) {
            const ssize_t n = ::write(STDERR_FILENO, data + written, size - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return written > 0 ? ssize_t(written) : -1;
            written += std::size_t(n);
        }
        return ssize_t(size);
    }
    partialLine.append(data, size);
    for (std::size_t end; (end = partialLine.find('\n')) != std::string::npos;) {
        const QString line = QString::fromLocal8Bit(partialLine.data(), qsizetype(end));
        partialLine.erase(0, end + 1);
        static const QLatin1String pngError("libpng error: ");
        if (line.startsWith(pngError))
            TQuietDecoding::Hear(TDecoderSource::PngError, line.mid(pngError.size()));
        else
            TQuietDecoding::Hear(TDecoderSource::Other, line);
    }
    return ssize_t(size);
}

void HearStandardError() {
    cookie_io_functions_t functions{};
    functions.write = WriteStandardError;
    if (FILE* heard = fopencookie(nullptr, "w", functions)) {
        std::setvbuf(heard, nullptr, _IONBF, 0);
        stderr = heard; // glibc's stderr is a variable that may be set
    }
}

void InstallListeners() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousQtHandler = qInstallMessageHandler(HearQtMessage);
        previousTiffWarning = TIFFSetWarningHandler(HearTiffWarning);
        previousTiffError = TIFFSetErrorHandler(HearTiffError);
        HearStandardError();
    });
}

} // namespace

TQuietDecoding::TQuietDecoding()
    : outer_(listening) {
    InstallListeners();
    listening = this;
}

TQuietDecoding::~TQuietDecoding() {
    listening = outer_;
}

bool TQuietDecoding::Listening() {
    return listening != nullptr;
}

bool TQuietDecoding::Hear(TDecoderSource source, const QString& text) {
    if (!listening)
        return false;
    listening->messages_.push_back({source, text});
    return true;
}

TQuietDecoding::TProblem TQuietDecoding::Problem() const {
    for (const TDecoderMessage& message : messages_)
        if (const TDecoderVerdict verdict = Judge(message); verdict != TDecoderVerdict::Harmless)
            return {verdict, message.text};
    return {};
}

} // namespace pictomill
