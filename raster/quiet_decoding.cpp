// SPDX-License-Identifier: Apache-2.0
#include "raster/quiet_decoding.h"

#include <QtGlobal>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <tiffio.h>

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

void InstallListeners() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousQtHandler = qInstallMessageHandler(HearQtMessage);
        previousTiffWarning = TIFFSetWarningHandler(HearTiffWarning);
        previousTiffError = TIFFSetErrorHandler(HearTiffError);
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
