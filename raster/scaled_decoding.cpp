// SPDX-License-Identifier: Apache-2.0
#include "raster/scaled_decoding.h"

#include <QColorSpace>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// libjpeg's header needs the standard I/O declarations first.
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "raster/decode_interrupt.h"
#include "raster/picture_file.h"
#include "raster/quiet_decoding.h"
#include "raster/row_reducer.h"

namespace pictomill {

namespace {

// The words of an 8-bit straight-alpha pixel, premultiplied as our bitmaps keep colour.
std::uint32_t Premultiplied(unsigned a, unsigned r, unsigned g, unsigned b) {
    if (a == 255)
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    auto mul = [a](unsigned c) {
        const unsigned t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

TRowReducer ReducerInto(QSize from, QImage& out) {
    return TRowReducer(from, out.size(),
                       [&out](int y) { return reinterpret_cast<std::uint32_t*>(out.scanLine(y)); });
}

void SetProfile(QImage& out, const QByteArray& icc) {
    if (icc.isEmpty())
        return;
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    if (space.isValid())
        out.setColorSpace(space);
}

// --- PNG --------------------------------------------------------------------------------------

struct TPngSource {
    const QByteArray* bytes;
    qsizetype at;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (qsizetype(length) > source->bytes->size() - source->at)
        png_error(png, "Read Error: the data ends early");
    std::memcpy(data, source->bytes->constData() + source->at, length);
    source->at += qsizetype(length);
}

void PngError(png_structp png, png_const_charp message) {
    TQuietDecoding::Hear(TDecoderSource::PngError, QString::fromLatin1(message));
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message) {
    TQuietDecoding::Hear(TDecoderSource::PngWarning, QString::fromLatin1(message));
}

// Byte 28 of a PNG is its IHDR's interlace method.
bool IsInterlacedPng(const QByteArray& bytes) {
    return bytes.size() > 28 && bytes[28] != 0;
}

// What a decoding builds, on the heap: setjmp and longjmp leave locals changed in between
// undefined, but not what they point to.
struct TRowWork {
    std::vector<unsigned char> row;
    std::vector<std::uint32_t> words;
    std::unique_ptr<TRowReducer> reducer;
};

void ReadPngRows(png_structp png, png_infop info, QImage& out, TRowWork& work) {
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    // Everything to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength))
        SetProfile(out,
                   QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength)));
    work.row.resize(png_get_rowbytes(png, info));
    work.words.resize(width);
    work.reducer = std::make_unique<TRowReducer>(ReducerInto(QSize(int(width), int(height)), out));
    for (png_uint_32 y = 0; y < height; ++y) {
        if (DecodeInterrupted())
            png_longjmp(png, 1);
        png_read_row(png, work.row.data(), nullptr);
        for (png_uint_32 x = 0; x < width; ++x) {
            const unsigned char* p = &work.row[std::size_t(x) * 4];
            work.words[x] = Premultiplied(p[3], p[0], p[1], p[2]);
        }
        work.reducer->AddRow(work.words.data());
    }
    png_read_end(png, nullptr);
}

bool DecodePng(const QByteArray& bytes, QImage& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    TPngSource source{&bytes, 0};
    const auto work = std::make_unique<TRowWork>();
    volatile bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, ReadPngBytes);
        // Optional chunks with a bad checksum are skipped with a warning, as Qt's reader does;
        // the picture's own sizes are judged before decoding, not by libpng's default limits.
        png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
        png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
        ReadPngRows(png, info, out, *work);
        ok = true;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

// --- JPEG -------------------------------------------------------------------------------------

struct TJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg reports its progress every few rows of every pass, including the passes a
// progressive picture makes over its whole data before the first row comes out: the place to
// give up when asked to.
void JpegProgress(j_common_ptr info) {
    if (DecodeInterrupted())
        std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

void JpegMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    TQuietDecoding::Hear(TDecoderSource::Jpeg, QString::fromLatin1(text));
}

// Warnings (level -1) are heard each time, as Qt's reader hears them; trace notes not at all.
void JpegEmit(j_common_ptr info, int level) {
    if (level < 0)
        JpegMessage(info);
}

[[noreturn]] void JpegExit(j_common_ptr info) {
    JpegMessage(info);
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

// libjpeg shrinks by n/8 while decoding (one DC coefficient a block at 1/8): the smallest n
// that keeps both sides at or above the decoded size.
unsigned JpegScale(QSize full, QSize target) {
    unsigned n = 1;
    while (n < 8 && (std::uint64_t(full.width()) * n / 8 < std::uint64_t(target.width()) ||
                     std::uint64_t(full.height()) * n / 8 < std::uint64_t(target.height())))
        ++n;
    return n;
}

void ReadJpegRows(jpeg_decompress_struct& info, QImage& out, TRowWork& work) {
    info.scale_num = JpegScale(QSize(int(info.image_width), int(info.image_height)), out.size());
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    JOCTET* profile = nullptr;
    unsigned int profileLength = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profileLength)) {
        SetProfile(out,
                   QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength)));
        std::free(profile);
    }
    const QSize decoded(int(info.output_width), int(info.output_height));
    work.reducer = std::make_unique<TRowReducer>(ReducerInto(decoded, out));
    work.words.resize(std::size_t(decoded.width()));
    while (info.output_scanline < info.output_height) {
        // BGRA bytes are 0xAARRGGBB words in memory, opaque, so already premultiplied.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(work.words.data());
        jpeg_read_scanlines(&info, &row, 1);
        work.reducer->AddRow(work.words.data());
    }
    jpeg_finish_decompress(&info);
}

// Reads the header and, unless headerOnly, the picture. A JPEG in CMYK (Adobe's inverted inks)
// is left to Qt's reader, which knows them: handled says whether this one is.
bool DecodeJpeg(const QByteArray& bytes, QImage& out, bool headerOnly, bool* handled) {
    const auto info = std::make_unique<jpeg_decompress_struct>();
    const auto errors = std::make_unique<TJpegErrors>();
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = JpegExit;
    errors->manager.emit_message = JpegEmit;
    const auto work = std::make_unique<TRowWork>();
    const auto progress = std::make_unique<jpeg_progress_mgr>();
    progress->progress_monitor = JpegProgress;
    volatile bool ok = false;
    if (setjmp(errors->jump) == 0) {
        jpeg_create_decompress(info.get());
        info->progress = progress.get();
        jpeg_mem_src(info.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_save_markers(info.get(), JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(info.get(), TRUE);
        const J_COLOR_SPACE space = info->jpeg_color_space;
        const bool colour = space == JCS_YCbCr || space == JCS_RGB || space == JCS_GRAYSCALE;
        if (handled)
            *handled = colour;
        if (colour && !headerOnly)
            ReadJpegRows(*info, out, *work);
        ok = colour;
    }
    jpeg_destroy_decompress(info.get());
    return ok;
}

// --- TIFF -------------------------------------------------------------------------------------

struct TTiffSource {
    const QByteArray* bytes;
    toff_t at = 0;
};

tmsize_t TiffRead(thandle_t handle, void* data, tmsize_t size) {
    auto* source = static_cast<TTiffSource*>(handle);
    const toff_t left =
        toff_t(source->bytes->size()) > source->at ? toff_t(source->bytes->size()) - source->at : 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(left, toff_t(size)));
    std::memcpy(data, source->bytes->constData() + source->at, std::size_t(n));
    source->at += toff_t(n);
    return n;
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TTiffSource*>(handle);
    const toff_t size = toff_t(source->bytes->size());
    source->at = whence == SEEK_SET   ? offset
                 : whence == SEEK_CUR ? source->at + offset
                                      : size + offset;
    return source->at;
}

int TiffClose(thandle_t) {
    return 0;
}

toff_t TiffSize(thandle_t handle) {
    return toff_t(static_cast<TTiffSource*>(handle)->bytes->size());
}

int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void TiffUnmap(thandle_t, void*, toff_t) {}

struct TTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TTiffFile = std::unique_ptr<TIFF, TTiffCloser>;

TTiffFile OpenTiff(TTiffSource& source) {
    // "m": no memory mapping, the bytes are ours; libtiff reads through the functions above.
    return TTiffFile(TIFFClientOpen("picture", "rm", &source, TiffRead, TiffWrite, TiffSeek,
                                    TiffClose, TiffSize, TiffMap, TiffUnmap));
}

// The rows one band at a time, band as high as a strip or a row of tiles: libtiff's RGBA reader
// decodes each strip or tile of the band once. A picture stored as a few huge strips would be
// decoded whole each band, so those are left to Qt's reader.
constexpr std::uint32_t LargestBand = 1024;

std::uint32_t TiffBand(TIFF* tiff) {
    std::uint32_t band = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    return band;
}

// The layouts whose rows are simple enough to convert here, read in order with
// TIFFReadScanline whatever their strips' size and compression (a fax's one strip of 20000 rows):
// one-bit or eight-bit grey, and eight-bit RGB with or without alpha, interleaved.
struct TTiffLayout {
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, extra = 0;
    std::uint16_t extraKind = EXTRASAMPLE_UNSPECIFIED;
};

TTiffLayout LayoutOf(TIFF* tiff) {
    TTiffLayout layout;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = 0xFFFF;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &layout.extra, &kinds) && layout.extra > 0)
        layout.extraKind = kinds[0];
    return layout;
}

bool ConvertsRows(TIFF* tiff) {
    std::uint16_t format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    const TTiffLayout l = LayoutOf(tiff);
    if (TIFFIsTiled(tiff) || format != SAMPLEFORMAT_UINT || l.planar != PLANARCONFIG_CONTIG)
        return false;
    const bool grey =
        (l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE) &&
        l.samples == 1 && (l.bits == 1 || l.bits == 8);
    const bool rgb = l.photometric == PHOTOMETRIC_RGB && l.bits == 8 &&
                     (l.samples == 3 || (l.samples == 4 && l.extra == 1));
    return grey || rgb;
}

bool TiffHandled(TIFF* tiff) {
    char reason[1024];
    const std::uint32_t band = TiffBand(tiff);
    return ConvertsRows(tiff) || (band > 0 && band <= LargestBand && TIFFRGBAImageOK(tiff, reason));
}

// One row of a layout ConvertsRows accepts, as premultiplied words.
void ConvertTiffRow(const TTiffLayout& l, const unsigned char* in, std::uint32_t width,
                    std::uint32_t* out) {
    const bool inverted = l.photometric == PHOTOMETRIC_MINISWHITE;
    for (std::uint32_t x = 0; x < width; ++x) {
        if (l.samples == 1) {
            unsigned v = l.bits == 1 ? ((in[x / 8] >> (7 - x % 8)) & 1) * 255 : in[x];
            if (inverted)
                v = 255 - v;
            out[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        } else if (l.samples == 3) {
            const unsigned char* p = in + 3 * std::size_t(x);
            out[x] = 0xFF000000u | (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        } else {
            const unsigned char* p = in + 4 * std::size_t(x);
            out[x] =
                l.extraKind == EXTRASAMPLE_ASSOCALPHA
                    ? (unsigned(p[3]) << 24) | (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]
                    : Premultiplied(p[3], p[0], p[1], p[2]);
        }
    }
}

bool DecodeTiffRows(TIFF* tiff, QImage& out) {
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const TTiffLayout layout = LayoutOf(tiff);
    std::vector<unsigned char> row(std::size_t(TIFFScanlineSize64(tiff)));
    std::vector<std::uint32_t> words(width);
    TRowReducer reducer = ReducerInto(QSize(int(width), int(height)), out);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (DecodeInterrupted() || TIFFReadScanline(tiff, row.data(), y, 0) < 0)
            return false;
        ConvertTiffRow(layout, row.data(), width, words.data());
        reducer.AddRow(words.data());
    }
    return true;
}

bool DecodeTiff(const QByteArray& bytes, QImage& out) {
    TTiffSource source{&bytes};
    const TTiffFile tiff = OpenTiff(source);
    if (!tiff)
        return false;
    std::uint32_t icc = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &icc, &profile))
        SetProfile(out, QByteArray(static_cast<const char*>(profile), qsizetype(icc)));
    if (ConvertsRows(tiff.get()))
        return DecodeTiffRows(tiff.get(), out);
    char reason[1024];
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, tiff.get(), 0, reason)) {
        TQuietDecoding::Hear(TDecoderSource::TiffError, QString::fromLatin1(reason));
        return false;
    }
    image.req_orientation = ORIENTATION_TOPLEFT;
    const std::uint32_t width = image.width, height = image.height;
    const std::uint32_t band = std::min(TiffBand(tiff.get()), height);
    std::vector<std::uint32_t> raster(std::size_t(width) * band);
    std::vector<std::uint32_t> words(width);
    TRowReducer reducer = ReducerInto(QSize(int(width), int(height)), out);
    bool ok = true;
    for (std::uint32_t top = 0; ok && top < height && !DecodeInterrupted(); top += band) {
        const std::uint32_t rows = std::min(band, height - top);
        image.row_offset = int(top);
        image.col_offset = 0;
        ok = TIFFRGBAImageGet(&image, raster.data(), width, rows) != 0;
        // The RGBA reader's words hold R, G, B, A from the low byte up, alpha premultiplied.
        for (std::uint32_t y = 0; ok && y < rows; ++y) {
            const std::uint32_t* in = &raster[std::size_t(y) * width];
            for (std::uint32_t x = 0; x < width; ++x)
                words[x] = (TIFFGetA(in[x]) << 24) | (TIFFGetR(in[x]) << 16) |
                           (TIFFGetG(in[x]) << 8) | TIFFGetB(in[x]);
            reducer.AddRow(words.data());
        }
    }
    TIFFRGBAImageEnd(&image);
    return ok && !DecodeInterrupted();
}

} // namespace

TScaledDecoder ScaledDecoderFor(const QByteArray& bytes) {
    const TQuietDecoding quiet; // what a header says is heard again when the picture decodes
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return IsInterlacedPng(bytes) ? TScaledDecoder::None : TScaledDecoder::Png;
    if (bytes.startsWith("\xFF\xD8")) {
        QImage none;
        bool handled = false;
        DecodeJpeg(bytes, none, true, &handled);
        return handled ? TScaledDecoder::Jpeg : TScaledDecoder::None;
    }
    if (bytes.startsWith(QByteArrayView("II*\0", 4)) ||
        bytes.startsWith(QByteArrayView("MM\0*", 4))) {
        TTiffSource source{&bytes};
        const TTiffFile tiff = OpenTiff(source);
        return tiff && TiffHandled(tiff.get()) ? TScaledDecoder::Tiff : TScaledDecoder::None;
    }
    return TScaledDecoder::None;
}

bool DecodeScaled(TScaledDecoder decoder, const QByteArray& bytes, QImage& out) {
    switch (decoder) {
    case TScaledDecoder::Png:
        return DecodePng(bytes, out);
    case TScaledDecoder::Jpeg:
        return DecodeJpeg(bytes, out, false, nullptr);
    case TScaledDecoder::Tiff:
        return DecodeTiff(bytes, out);
    case TScaledDecoder::None:
        break;
    }
    return false;
}

} // namespace pictomill
