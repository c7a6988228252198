// SPDX-License-Identifier: Apache-2.0
#include "raster/decoder_message.h"

#include <QRegularExpression>

namespace pictomill {

namespace {

bool Says(const QString& text, const char* words) {
    return text.contains(QLatin1String(words), Qt::CaseInsensitive);
}

bool SaysOutOfMemory(const QString& text) {
    // libjpeg "Insufficient memory", libpng and libtiff "Out of memory", QImage "out of memory",
    // Qt's readers "exceeds the current allocation limit".
    return Says(text, "out of memory") || Says(text, "insufficient memory") ||
           Says(text, "allocation limit") || Says(text, "cannot allocate");
}

// libjpeg's warnings all say that the data is not what the frame header promised, except two:
// a few padding bytes before the end marker, and a JFIF version this libjpeg does not know
// (the header's version says nothing about the pixels). Its errors end decoding.
TDecoderVerdict JudgeJpeg(const QString& text) {
    static const QRegularExpression padding(
        QStringLiteral(
            "^Corrupt JPEG data: (\\d+) extraneous bytes before marker 0x([0-9a-f]{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = padding.match(text); match.hasMatch()) {
        const bool endOfImage =
            match.captured(2).compare(QLatin1String("d9"), Qt::CaseInsensitive) == 0;
        return endOfImage && match.captured(1).toLongLong() <= HarmlessJpegPaddingBytes
                   ? TDecoderVerdict::Harmless
                   : TDecoderVerdict::Damaged;
    }
    if (text.startsWith(QLatin1String("Warning: unknown JFIF revision number")))
        return TDecoderVerdict::Harmless;
    if (SaysOutOfMemory(text))
        return TDecoderVerdict::OutOfMemory;
    // libjpeg names what it cannot do ("Unsupported JPEG process: SOF type 0xcb", "Unsupported
    // color conversion request") apart from what it finds wrong.
    if (text.startsWith(QLatin1String("Unsupported JPEG process")) ||
        text.startsWith(QLatin1String("Unsupported color conversion")) ||
        text.startsWith(QLatin1String("Requested features are incompatible")))
        return TDecoderVerdict::Unsupported;
    return TDecoderVerdict::Damaged;
}

// libpng names the chunk a warning is about ("pHYs: CRC error"). An optional chunk (its type
// begins with a small letter) that fails is skipped, and the picture lies in the critical ones.
// Its errors end decoding.
TDecoderVerdict JudgePng(const QString& text, bool error) {
    static const QRegularExpression chunk(QStringLiteral("^([A-Za-z]{4}): "));
    if (SaysOutOfMemory(text))
        return TDecoderVerdict::OutOfMemory;
    if (error)
        return TDecoderVerdict::Damaged;
    // Data past the picture's last row: every pixel was decoded before it.
    if (Says(text, "too much image data") || Says(text, "extra compressed data"))
        return TDecoderVerdict::Harmless;
    if (const auto match = chunk.match(text); match.hasMatch())
        return match.captured(1).at(0).isLower() ? TDecoderVerdict::Harmless
                                                 : TDecoderVerdict::Damaged;
    // Warnings without a chunk are about the data as a whole: data that ends or fails its
    // checksum means missing pixels; the others are notes (gamma, colour profiles).
    return Says(text, "crc") || Says(text, "truncat") || Says(text, "unexpected end") ||
                   Says(text, "read error") || Says(text, "image data")
               ? TDecoderVerdict::Damaged
               : TDecoderVerdict::Harmless;
}

// libtiff says "Sorry, can not handle ..." for the pictures its RGBA reader does not know
// (floating-point or 32-bit samples, odd colour models); its other errors are damage. Its
// warnings are notes on tags it does not know or directories it mends.
TDecoderVerdict JudgeTiff(const QString& text, bool error) {
    if (SaysOutOfMemory(text) || (Says(text, "maximum") && Says(text, "exceed")))
        return TDecoderVerdict::OutOfMemory;
    if (Says(text, "sorry, can not handle") || Says(text, "not supported") ||
        Says(text, "unsupported"))
        return TDecoderVerdict::Unsupported;
    if (error)
        return TDecoderVerdict::Damaged;
    return Says(text, "read error") || Says(text, "truncat") || Says(text, "unexpected end")
               ? TDecoderVerdict::Damaged
               : TDecoderVerdict::Harmless;
}

} // namespace

TDecoderVerdict Judge(const TDecoderMessage& message) {
    switch (message.source) {
    case TDecoderSource::Jpeg:
        return JudgeJpeg(message.text);
    case TDecoderSource::PngWarning:
        return JudgePng(message.text, false);
    case TDecoderSource::PngError:
        return JudgePng(message.text, true);
    case TDecoderSource::TiffWarning:
        return JudgeTiff(message.text, false);
    case TDecoderSource::TiffError:
        return JudgeTiff(message.text, true);
    case TDecoderSource::Other:
        break;
    }
    return SaysOutOfMemory(message.text) ? TDecoderVerdict::OutOfMemory : TDecoderVerdict::Harmless;
}

} // namespace pictomill
