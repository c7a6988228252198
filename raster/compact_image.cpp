// SPDX-License-Identifier: Apache-2.0
#include "raster/compact_image.h"

#include <QList>

#include "raster/raster_error.h"

namespace pictomill {

namespace {

// Whether every pixel is an opaque grey (red = green = blue), as pen-and-ink drawings are.
bool IsOpaqueGrey(const TBitmap& bitmap) {
    const TScopedBitmapData data(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (AlphaOf(row[x]) != 255 || RedOf(row[x]) != BlueOf(row[x]) ||
                GreenOf(row[x]) != BlueOf(row[x]))
                return false;
    }
    return true;
}

// An opaque grey picture as one channel, byte for byte (Qt's own conversion weighs colours).
QImage GreyImage(const TBitmap& bitmap) {
    QImage grey(bitmap.Width(), bitmap.Height(), QImage::Format_Grayscale8);
    if (grey.isNull())
        throw RasterError("cannot write the picture: not enough memory");
    const TScopedBitmapData data(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            out[x] = uchar(BlueOf(row[x]));
    }
    return grey;
}

// Few enough that runs of one index compress far better than filtered colour; a pen-and-ink
// drawing has two or three.
constexpr int MostPaletteColours = 16;

// The colours of an opaque picture that has at most MostPaletteColours of them; empty when it
// has more, or any transparency.
QList<QRgb> FewOpaqueColours(const TBitmap& bitmap) {
    QList<QRgb> colours;
    const TScopedBitmapData data(bitmap);
    TAlphaColor last = 0; // no opaque pixel is 0: the first pixel is always looked up
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (row[x] == last)
                continue;
            last = row[x];
            if (AlphaOf(last) != 255)
                return {};
            if (!colours.contains(last)) {
                if (colours.size() == MostPaletteColours)
                    return {};
                colours << last;
            }
        }
    }
    return colours;
}

// The picture in a palette of its own colours, pixel for pixel.
QImage PaletteImage(const TBitmap& bitmap, const QList<QRgb>& colours) {
    QImage indexed(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8);
    if (indexed.isNull())
        throw RasterError("cannot write the picture: not enough memory");
    indexed.setColorTable(colours);
    const TScopedBitmapData data(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            out[x] = uchar(colours.indexOf(row[x]));
    }
    return indexed;
}

} // namespace

QImage CompactImage(const TBitmap& bitmap) {
    if (const QList<QRgb> colours = FewOpaqueColours(bitmap); !colours.isEmpty())
        return PaletteImage(bitmap, colours);
    if (IsOpaqueGrey(bitmap))
        return GreyImage(bitmap);
    return QImage();
}

} // namespace pictomill
