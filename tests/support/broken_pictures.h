// SPDX-License-Identifier: Apache-2.0
#pragma once
// Broken and odd picture files made in code, for the loader's tests, the renderer's table test
// and the fuzzers' seeds: intact files of every format, then the same cut short, with a flipped
// byte, or with a header that claims a huge picture over a few hundred bytes of data.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace pictomill::testing {

// A small intact picture (a colour gradient) encoded in "jpeg", "png", "bmp", "gif" or "tiff";
// the GIF is always tests/data/gradient.gif, 64 x 48.
QByteArray IntactPicture(const char* format, int width = 64, int height = 48);

// Header surgery on intact files; each keeps every checksum right, so only the claim is wrong.
QByteArray JpegClaiming(int width, int height);
QByteArray PngClaiming(int width, int height);
QByteArray BmpClaiming(int width, int height);  // 24-bit header with no pixel data at all
QByteArray TiffClaiming(int width, int height); // sides below 65536

// PNG chunk checksum (CRC-32 of type and data).
quint32 PngCrc(const QByteArray& typeAndData);

// A 16 x 16 arithmetic-coded JPEG (which Qt does not write) whose frame header then claims
// width x height, and the same at its own size.
QByteArray ArithmeticJpegClaiming(int width, int height);

// A side x side JPEG of noise (as hard to compress as a photograph's detail, Huffman-coded with
// the standard tables) whose frame header then claims width x height.
QByteArray NoisyJpegClaiming(int side, int width, int height);

// An animated WebP of a canvas and frames placed on it, each frame an intact lossless picture
// of its rectangle's size. Offsets are even, as the format stores them halved.
QByteArray AnimatedWebP(QSize canvas, const std::vector<QRect>& frames);

// An intact JPEG with `count` stray bytes between its last coded data and its end marker, as
// libjpeg finds them when a damaged scan ends its blocks early.
QByteArray JpegWithStrayBytesBeforeEnd(int count);

// An intact PNG carrying an optional chunk of `type` ("pHYs", "iCCP", "iTXt") whose checksum
// is wrong.
QByteArray PngWithBadOptionalChunk(const char* type);

// An intact 4 x 4 TIFF of 32-bit floating-point grey samples, which no reader here decodes.
QByteArray FloatTiff();

// An intact width x height one-bit grey PNG of vertical stripes `stripe` pixels wide (black
// first), written a row at a time: a huge picture in a small file.
QByteArray StripedBilevelPng(int width, int height, int stripe);
// The same as a fax-coded (CCITT group 4) TIFF in one strip, white first as faxes are.
QByteArray StripedBilevelTiff(int width, int height, int stripe);

struct TBrokenFile {
    QString name; // a file name that says what is wrong
    QByteArray bytes;
    const char* reason; // a phrase the error message contains
};

// A file of tests/data (a picture no Qt writer makes, such as a CMYK JPEG).
QByteArray ReadTestData(const char* name);

// Writes bytes as a file named `name` in folder and returns its path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);

// The table of broken files: every format cut at several points, flipped bytes, huge claims,
// zero bytes and text named .jpg.
std::vector<TBrokenFile> BrokenFiles();

} // namespace pictomill::testing
