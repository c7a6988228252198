// SPDX-License-Identifier: Apache-2.0
// What the decoders' messages mean: each as libjpeg, libpng and libtiff word them.

#include <gtest/gtest.h>

#include "raster/decoder_message.h"

namespace pictomill {
namespace {

TEST(DecoderMessages, AreJudgedByWhatTheySay) {
    using S = TDecoderSource;
    using V = TDecoderVerdict;
    const struct {
        TDecoderSource source;
        const char* text;
        TDecoderVerdict verdict;
    } cases[] = {
        // libjpeg: padding before the end marker is harmless only when it is a few bytes.
        {S::Jpeg, "Corrupt JPEG data: 2 extraneous bytes before marker 0xd9", V::Harmless},
        {S::Jpeg, "Corrupt JPEG data: 8 extraneous bytes before marker 0xd9", V::Harmless},
        {S::Jpeg, "Corrupt JPEG data: 9 extraneous bytes before marker 0xd9", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: 46 extraneous bytes before marker 0xd9", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: 1 extraneous bytes before marker 0xd3", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: 3 extraneous bytes before marker 0xc4", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: premature end of data segment", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: bad Huffman code", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: bad arithmetic code", V::Damaged},
        {S::Jpeg, "Corrupt JPEG data: found marker 0xd9 instead of RST3", V::Damaged},
        {S::Jpeg, "Inconsistent progression sequence for component 0 coefficient 1", V::Damaged},
        {S::Jpeg, "Premature end of JPEG file", V::Damaged},
        {S::Jpeg, "Warning: unknown JFIF revision number 3.01", V::Harmless},
        {S::Jpeg, "Unsupported JPEG process: SOF type 0xcb", V::Unsupported},
        {S::Jpeg, "Insufficient memory (case 4)", V::OutOfMemory},
        // libpng: an optional chunk's trouble is skipped; a critical one's is damage.
        {S::PngWarning, "pHYs: CRC error", V::Harmless},
        {S::PngWarning, "iCCP: known incorrect sRGB profile", V::Harmless},
        {S::PngWarning, "iTXt: CRC error", V::Harmless},
        {S::PngWarning, "IDAT: CRC error", V::Damaged},
        {S::PngWarning, "IDAT: Too much image data", V::Harmless},
        {S::PngWarning, "IDAT: Extra compressed data", V::Harmless},
        {S::PngWarning, "Not enough image data", V::Damaged},
        {S::PngWarning, "Interlace handling should be turned on when using png_read_image",
         V::Harmless},
        {S::PngError, "IDAT: incorrect data check", V::Damaged},
        {S::PngError, "Out of memory", V::OutOfMemory},
        // libtiff: "Sorry, can not handle" is its word for a kind it does not read.
        {S::TiffError, "TIFFRGBAImageOK: Sorry, can not handle images with 32-bit samples",
         V::Unsupported},
        {S::TiffError, "TIFFFillStrip: Read error on strip 3; got 10 bytes, expected 400",
         V::Damaged},
        {S::TiffWarning, "TIFFReadDirectory: Unknown field with tag 50000 (0xc350) encountered",
         V::Harmless},
        {S::TiffWarning, "TIFFFetchNormalTag: Incorrect count for \"XResolution\"", V::Harmless},
        // Qt's own words.
        {S::Other, "QImage: out of memory, returning null image", V::OutOfMemory},
        {S::Other, "Rejecting image as it exceeds the current allocation limit of 1024 megabytes",
         V::OutOfMemory},
        {S::Other, "QColorSpace: invalid ICC profile", V::Harmless},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Judge({c.source, QString::fromLatin1(c.text)}), c.verdict) << c.text;
}

} // namespace
} // namespace pictomill
