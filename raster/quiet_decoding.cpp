#include "quiet_decoding.h"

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

void HearQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg || !TQuietDecoding::Hear(message)) {
        if (previousQtHandler)
            previousQtHandler(type, context, message);
    }
}

// libtiff reports through two process-wide callbacks of its own and, left alone, prints to
// stderr; Qt's TIFF reader does not hook them.
void ForwardTiff(TIFFErrorHandler previous, const char* module, const char* format, va_list args) {
    va_list forwarded;
    va_copy(forwarded, args);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    const QString message = module ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module),
                                                                  QString::fromLocal8Bit(text))
                                   : QString::fromLocal8Bit(text);
    if (!TQuietDecoding::Hear(message) && previous)
        previous(module, format, forwarded);
    va_end(forwarded);
}

void HearTiffWarning(const char* module, const char* format, va_list args) {
    ForwardTiff(previousTiffWarning, module, format, args);
}

void HearTiffError(const char* module, const char* format, va_list args) {
    ForwardTiff(previousTiffError, module, format, args);
}

void InstallListeners() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousQtHandler = qInstallMessageHandler(HearQtMessage);
        previousTiffWarning = TIFFSetWarningHandler(HearTiffWarning);
        previousTiffError = TIFFSetErrorHandler(HearTiffError);
    });
}

// Phrases by which libjpeg, libpng, libtiff and Qt's own readers say that pixels are missing or
// wrong. The comparison ignores case.
constexpr const char* DamagePhrases[] = {
    "premature end",     // libjpeg: "Premature end of JPEG file", "... of data segment"
    "corrupt jpeg data", // libjpeg: bad Huffman code, marker instead of RST ...
    "bogus",             // libjpeg: "Bogus Huffman table definition", "Bogus marker length"
    "read error",        // libtiff: "Read error on strip 3"; libpng: "Read Error"
    "crc error",         // libpng
    "truncat",           // "truncated", "Truncated"
    "unexpected end",    // zlib through libpng and libtiff
};

// libjpeg counts bytes between the data and a marker as corrupt, yet decodes every pixel;
// cameras and editors write such files every day.
constexpr const char* HarmlessPhrases[] = {"extraneous bytes before marker"};

bool Says(const QString& message, const char* const* phrases, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        if (message.contains(QLatin1String(phrases[k]), Qt::CaseInsensitive))
            return true;
    return false;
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

bool TQuietDecoding::Hear(const QString& message) {
    if (!listening)
        return false;
    listening->messages_ << message;
    return true;
}

QString TQuietDecoding::Damage() const {
    for (const QString& message : messages_) {
        if (Says(message, HarmlessPhrases, std::size(HarmlessPhrases)))
            continue;
        if (Says(message, DamagePhrases, std::size(DamagePhrases)))
            return message;
    }
    return QString();
}

} // namespace pictomill
