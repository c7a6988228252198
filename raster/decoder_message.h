// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a decoder's message means for the picture being decoded. libjpeg, libpng, libtiff and
// Qt's readers speak in their own words; each message is judged by what it says about the
// picture (which chunk, how many bytes, where), so that a note on an optional part of a file
// does not refuse an intact picture and a sign of wrong pixels is never excused.

#include <QString>

namespace pictomill {

// Where a message came from: the decoder library, or Qt's own code around it.
enum class TDecoderSource {
    Jpeg,        // libjpeg, through Qt's reader or our own
    PngWarning,  // libpng's warnings, through Qt's reader or our own
    PngError,    // libpng's errors
    TiffWarning, // libtiff's warning callback
    TiffError,   // libtiff's error callback
    Other,       // any other message said while decoding (Qt's colour spaces, QImage)
};

enum class TDecoderVerdict {
    Harmless,    // every pixel is as the file means it
    Damaged,     // pixels are missing or wrong
    Unsupported, // an intact picture of a kind the decoder cannot read
    OutOfMemory, // the decoder could not get the memory it needed
};

struct TDecoderMessage {
    TDecoderSource source = TDecoderSource::Other;
    QString text; // without the library's prefix ("libpng warning: ")
};

TDecoderVerdict Judge(const TDecoderMessage& message);

// libjpeg allows a few stray bytes between a picture's last coded data and its end marker:
// writers pad the data so, and every pixel was decoded before them. More than this, or stray
// bytes anywhere else, mean the decoder lost its place in the data.
inline constexpr int HarmlessJpegPaddingBytes = 8;

} // namespace pictomill
