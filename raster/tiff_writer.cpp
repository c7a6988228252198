// SPDX-License-Identifier: Apache-2.0
#include "raster/tiff_writer.h"

#include <QColorSpace>
#include <algorithm>
#include <memory>
#include <sstream>
#include <tiffio.h>
#include <tiffio.hxx>
#include <vector>

#include "raster/raster_error.h"

namespace pictomill {

namespace {

// Encodes a picture as a TIFF held in memory. EncodeTiff brings the picture to a 32-bit layout,
// describes it to libtiff through tags, then has PackRow repack each row into one reused buffer
// that libtiff compresses into a string stream. The stream is read only once the TIFF handle has
// closed.
constexpr float Dpi = 300;
constexpr int StripBytes = 256 * 1024;

// One row of the picture as libtiff wants it: R, G, B (and A) bytes, alpha not premultiplied.
void PackRow(const QImage& image, int y, bool alpha, std::vector<unsigned char>& row) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    unsigned char* out = row.data();
    for (int x = 0; x < image.width(); ++x) {
        // Undoes the premultiplied alpha, since the file declares its alpha unassociated: a red of
        // 20 at alpha 51 becomes 20 x 255 / 51 = 100.
        const QRgb colour = alpha ? qUnpremultiply(in[x]) : in[x];
        *out++ = uchar(qRed(colour));
        *out++ = uchar(qGreen(colour));
        *out++ = uchar(qBlue(colour));
        if (alpha)
            *out++ = uchar(qAlpha(colour));
    }
}

struct TTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

} // namespace

QByteArray EncodeTiff(const QImage& source) {
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A null source also converts to a null image and ends here.
    if (image.isNull())
        throw RasterError("cannot encode a picture as TIFF: not enough memory");
    std::ostringstream stream;
    {
        // The handle lives in its own scope because libtiff writes its last strip and the
        // directory on closing; the stream, declared outside, must outlive it.
        const std::unique_ptr<TIFF, TTiffCloser> tiff(TIFFStreamOpen("picture", &stream));
        if (!tiff)
            throw RasterError("cannot encode a picture as TIFF");
        const int samples = alpha ? 4 : 3;
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
        if (alpha) {
            const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
        }
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
        // The predictor tag belongs to the deflate codec, so it can be set only after the
        // compression. Each sample is stored as its difference from the same channel one pixel to
        // the left: 100, 101, 103 become 100, 1, 2.
        TIFFSetField(tiff.get(), TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
        TIFFSetField(tiff.get(), TIFFTAG_XRESOLUTION, Dpi);
        TIFFSetField(tiff.get(), TIFFTAG_YRESOLUTION, Dpi);
        TIFFSetField(tiff.get(), TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        const QByteArray profile =
            source.colorSpace().isValid() ? source.colorSpace().iccProfile() : QByteArray();
        if (!profile.isEmpty())
            TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, uint32_t(profile.size()),
                         profile.constData());
        // Strips of about 256 KB: deflate finds little to share across libtiff's default 8 KB.
        const int rowBytes = image.width() * samples;
        // A 4000-pixel RGB row takes 12000 bytes, giving 262144 / 12000 = 21 rows a strip; a row
        // over 256 KB still gets a strip of its own.
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP,
                     uint32_t(std::max(1, StripBytes / std::max(1, rowBytes))));
        std::vector<unsigned char> row(std::size_t(image.width()) * std::size_t(samples));
        for (int y = 0; y < image.height(); ++y) {
            PackRow(image, y, alpha, row);
            if (TIFFWriteScanline(tiff.get(), row.data(), uint32_t(y), 0) < 0)
                throw RasterError("cannot encode a picture as TIFF");
        }
    }
    const std::string bytes = stream.str();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace pictomill
