// SPDX-License-Identifier: Apache-2.0
#include "raster/heif_decoding.h"

#include <QColorSpace>
#include <QPointF>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <libheif/heif.h>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "raster/decode_interrupt.h"
#include "raster/parallel_rows.h"
#include "raster/picture_file_error.h"

namespace pictomill {

namespace {

// How long the caller's thread waits on the decoding between looks at the interrupt: well
// inside the half second in which an interrupted program should be gone.
constexpr auto InterruptLook = std::chrono::milliseconds(40);

// libheif refuses a file whose pictures claim a side of this many pixels or more while it
// parses the boxes, before our own judgement of the pixels, so that nothing it sets up is sized
// by a side beyond what HEIF writers make (phones' panoramas stay well below).
constexpr int HeifSideLimit = 1 << 16;

// Every intra-coded unit of an HEVC picture codes its luma prediction mode with at least one
// bypass-coded bin, which costs a whole bit, and a coding unit is at most a 64 x 64 coding tree
// unit: an intact HEIC cannot code more than 4096 pixels in a bit of the file. Slack covers the
// boxes of a file of a few bytes.
constexpr qint64 HevcPixelsPerBit = 64 * 64;
constexpr qint64 HevcSlackBits = 4096;

// --- The file's bytes, as libheif reads them ---------------------------------------------------

// The bytes libheif reads the boxes and the coded pictures from, in reads of its own as it
// needs them (the coded data of each tile as the tile is decoded). Once refused, every read
// fails, and the decoding ends with an error at its next read. Shared with a decoding the
// caller may have left behind, so it is refused from any thread.
class THeifSource {
public:
    explicit THeifSource(QByteArray bytes)
        : bytes_(std::move(bytes)) {}

    void Refuse() { refused_ = true; }

    static const heif_reader* Reader() {
        static const heif_reader reader = {1, Position, Read, Seek, WaitForSize};
        return &reader;
    }

private:
    static THeifSource& Of(void* userdata) { return *static_cast<THeifSource*>(userdata); }

    static int64_t Position(void* userdata) { return Of(userdata).at_; }

    static int Read(void* data, size_t size, void* userdata) {
        THeifSource& source = Of(userdata);
        const auto total = std::uint64_t(source.bytes_.size());
        if (source.refused_ || source.at_ > total || size > total - source.at_)
            return 1;
        if (size == 0) // libheif asks for nothing at times, with no buffer to put it in
            return 0;
        std::memcpy(data, source.bytes_.constData() + source.at_, size);
        source.at_ += size;
        return 0;
    }

    static int Seek(int64_t position, void* userdata) {
        THeifSource& source = Of(userdata);
        if (position < 0 || position > source.bytes_.size())
            return 1;
        source.at_ = std::uint64_t(position);
        return 0;
    }

    static heif_reader_grow_status WaitForSize(int64_t target, void* userdata) {
        return target <= Of(userdata).bytes_.size() ? heif_reader_grow_status_size_reached
                                                    : heif_reader_grow_status_size_beyond_eof;
    }

    const QByteArray bytes_;
    // libheif reads from one thread at a time (its tile threads take a lock around the file),
    // but not always the same one.
    std::atomic<std::uint64_t> at_{0};
    std::atomic<bool> refused_{false};
};

struct TContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct TImageRelease {
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
// Shared: a decoding thread holds the handle as long as it decodes.
using THandle = std::shared_ptr<const heif_image_handle>;
using TImage = std::unique_ptr<const heif_image, TImageRelease>;

// What libheif said went wrong, on one line. Its message lives in the context that said it, so
// it is copied at once: the context may be gone before the message is read.
struct THeifProblem {
    heif_error_code code = heif_error_Ok;
    heif_suberror_code subcode = heif_suberror_Unspecified;
    QString text;

    THeifProblem() = default;
    explicit THeifProblem(const heif_error& error)
        : code(error.code)
        , subcode(error.subcode)
        , text(QString::fromUtf8(error.message ? error.message : "").simplified()) {}
    bool IsProblem() const { return code != heif_error_Ok; }
};

// A parsed file: its primary picture's handle, and the bytes it reads from.
struct THeifFile {
    std::shared_ptr<THeifSource> source;
    THandle primary;
    THeifProblem error;
};

THeifFile OpenHeif(const QByteArray& bytes) {
    THeifFile file;
    file.source = std::make_shared<THeifSource>(bytes);
    const std::unique_ptr<heif_context, TContextFree> context(heif_context_alloc());
    if (!context) {
        file.error.code = heif_error_Memory_allocation_error;
        return file;
    }
    heif_context_set_maximum_image_size_limit(context.get(), HeifSideLimit);
    // A phone's grid of tiles is decoded on the threads the caller's budget allows (0 decodes
    // them on the decoding thread itself).
    const int threads = ThreadsPerPass();
    heif_context_set_max_decoding_threads(context.get(), threads > 1 ? threads : 0);
    file.error = THeifProblem(heif_context_read_from_reader(context.get(), THeifSource::Reader(),
                                                            file.source.get(), nullptr));
    if (file.error.IsProblem())
        return file;
    heif_image_handle* primary = nullptr;
    file.error = THeifProblem(heif_context_get_primary_image_handle(context.get(), &primary));
    // The handle holds the context, and the context reads from the source: the handle keeps
    // the source alive too.
    if (primary)
        file.primary = THandle(primary, [source = file.source](const heif_image_handle* handle) {
            heif_image_handle_release(handle);
        });
    return file;
}

// --- Colour ------------------------------------------------------------------------------------

// The transfer function an nclx box names, as near as Qt's colour spaces come. The BT.709
// family is taken as sRGB, as displays show it; HDR curves (PQ, HLG) have no match and are left
// as sRGB too, which keeps the picture recognisable rather than exact.
std::pair<QColorSpace::TransferFunction, float> TransferOf(heif_transfer_characteristics t) {
    switch (t) {
    case heif_transfer_characteristic_linear:
        return {QColorSpace::TransferFunction::Linear, 1.0f};
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        return {QColorSpace::TransferFunction::Gamma, 2.2f};
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        return {QColorSpace::TransferFunction::Gamma, 2.8f};
    default:
        return {QColorSpace::TransferFunction::SRgb, 0.0f};
    }
}

bool IsSRgbLike(const heif_color_profile_nclx& nclx) {
    const bool primaries = nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                           nclx.color_primaries == heif_color_primaries_unspecified;
    return primaries &&
           TransferOf(nclx.transfer_characteristics).first == QColorSpace::TransferFunction::SRgb;
}

QColorSpace SpaceOfNclx(const heif_image_handle* handle) {
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> owned(
        nclx, heif_nclx_color_profile_free);
    if (IsSRgbLike(*nclx))
        return QColorSpace::SRgb;
    const auto [transfer, gamma] = TransferOf(nclx->transfer_characteristics);
    return QColorSpace(QPointF(nclx->color_primary_white_x, nclx->color_primary_white_y),
                       QPointF(nclx->color_primary_red_x, nclx->color_primary_red_y),
                       QPointF(nclx->color_primary_green_x, nclx->color_primary_green_y),
                       QPointF(nclx->color_primary_blue_x, nclx->color_primary_blue_y), transfer,
                       gamma);
}

QColorSpace SpaceOfIcc(const heif_image_handle* handle) {
    const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0)
        return {};
    QByteArray icc(qsizetype(size), '\0');
    if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
        return {};
    return QColorSpace::fromIccProfile(icc);
}

// The colour space of the decoded RGB pixels: an ICC profile's, or the primaries and transfer
// of an nclx box (its matrix is libheif's to apply while it converts from YCbCr). Invalid when
// the file says nothing, which means sRGB.
QColorSpace ColourSpaceOf(const heif_image_handle* handle) {
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC:
        return SpaceOfIcc(handle);
    case heif_color_profile_type_nclx:
        return SpaceOfNclx(handle);
    case heif_color_profile_type_not_present:
        break;
    }
    return {};
}

// --- Judging and decoding ----------------------------------------------------------------------

QString Damaged(const QString& reason) {
    return QStringLiteral("the file is damaged: %1").arg(reason);
}

// libheif's error, in the words the other readers use for the same kind of trouble.
PictureFileError ErrorOf(const THeifProblem& error, const QString& file) {
    const QString text =
        error.text.isEmpty() ? QStringLiteral("its picture data cannot be decoded") : error.text;
    // libheif files its own size limit under memory, but it judges the header's claim alone.
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return PictureFileError(file, QStringLiteral("its header claims a picture larger than "
                                                     "any that can be opened (%1)")
                                          .arg(text));
    switch (error.code) {
    case heif_error_Memory_allocation_error:
        return PictureFileError(
            file, QStringLiteral("not enough memory to decode the picture (%1)").arg(text));
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
        return PictureFileError(
            file, QStringLiteral("this kind of picture cannot be read: %1").arg(text));
    default:
        break;
    }
    if (error.subcode == heif_suberror_End_of_data)
        return PictureFileError(file, Damaged(QStringLiteral("it ends before its picture data "
                                                             "does")));
    return PictureFileError(file, Damaged(text));
}

heif_compression_format CompressionOf(const QByteArray& format) {
    return format == "avif" ? heif_compression_AV1 : heif_compression_HEVC;
}

// The claims of the primary picture, judged before anything is decoded: its stored size (ispe)
// and its upright size must be pixels the program decodes at all, and an HEVC picture must be
// one the file's bytes can code.
void JudgeClaims(const heif_image_handle* handle, const QByteArray& format, qint64 fileBytes,
                 const QString& file) {
    const qint64 width = heif_image_handle_get_width(handle);
    const qint64 height = heif_image_handle_get_height(handle);
    const qint64 storedWidth = heif_image_handle_get_ispe_width(handle);
    const qint64 storedHeight = heif_image_handle_get_ispe_height(handle);
    if (width <= 0 || height <= 0)
        throw PictureFileError(file, Damaged(QStringLiteral("it gives its picture no size")));
    const qint64 pixels = std::max(width * height, storedWidth * storedHeight);
    if (pixels > MaxHeifPixels)
        throw PictureFileError(
            file, QStringLiteral("its header claims %1 x %2 pixels, more than the %3 million "
                                 "pixels a HEIF picture that can be opened may have")
                      .arg(width)
                      .arg(height)
                      .arg(MaxHeifPixels / 1000000));
    if (format == "heif" && pixels > (fileBytes * 8 + HevcSlackBits) * HevcPixelsPerBit)
        throw PictureFileError(file, Damaged(QStringLiteral("its header claims %1 x %2 pixels, "
                                                            "more than its %3 bytes can hold")
                                                 .arg(width)
                                                 .arg(height)
                                                 .arg(fileBytes)));
}

struct TDecoded {
    TImage image;
    THeifProblem error;
};

TDecoded DecodePrimary(const heif_image_handle* handle) {
    const std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    TDecoded decoded;
    if (!options) {
        decoded.error.code = heif_error_Memory_allocation_error;
        return decoded;
    }
    options->ignore_transformations = 0; // rotation, mirroring and cropping as the file says
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    decoded.error = THeifProblem(heif_decode_image(handle, &image, heif_colorspace_RGB,
                                                   heif_chroma_interleaved_RGBA, options.get()));
    decoded.image.reset(image);
    return decoded;
}

// Decodes on a thread of its own while this one looks at the interrupt. The thread shares the
// handle and the bytes, so that a decoding left behind by an interrupted caller ends on its own
// (soon: its reads are refused) and frees what it holds.
TDecoded DecodeWatched(const THeifFile& opened, const QString& file) {
    std::packaged_task<TDecoded()> task(
        [primary = opened.primary] { return DecodePrimary(primary.get()); });
    std::future<TDecoded> result = task.get_future();
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        return DecodePrimary(opened.primary.get()); // no thread to spare: decoded here, unwatched
    }
    while (result.wait_for(InterruptLook) != std::future_status::ready) {
        if (DecodeInterrupted()) {
            opened.source->Refuse();
            throw PictureDecodeInterrupted(file);
        }
    }
    return result.get();
}

} // namespace

QByteArray HeifFormatOf(const QByteArray& head) {
    // A HEIF file begins with its ftyp box: a size, "ftyp", then the brands.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return {};
    const auto* data = reinterpret_cast<const uint8_t*>(head.constData());
    const int length = int(std::min<qsizetype>(head.size(), 1 << 16));
    const heif_filetype_result kind = heif_check_filetype(data, length);
    if (kind != heif_filetype_yes_supported && kind != heif_filetype_yes_unsupported)
        return {};
    const heif_brand2 main = heif_read_main_brand(data, length);
    const bool avif = main == heif_fourcc_to_brand("avif") ||
                      main == heif_fourcc_to_brand("avis") ||
                      heif_has_compatible_brand(data, length, "avif") == 1;
    return avif ? QByteArrayLiteral("avif") : QByteArrayLiteral("heif");
}

bool CanDecodeHeif(const QByteArray& format) {
    return heif_have_decoder_for_format(CompressionOf(format)) != 0;
}

QSize HeifPictureSize(const QByteArray& bytes) {
    const THeifFile file = OpenHeif(bytes);
    if (!file.primary)
        return {};
    return QSize(heif_image_handle_get_width(file.primary.get()),
                 heif_image_handle_get_height(file.primary.get()));
}

QImage DecodeHeif(const QByteArray& bytes, const QString& file) {
    const QByteArray format = HeifFormatOf(bytes);
    if (!CanDecodeHeif(format))
        throw PictureFileError(file, QStringLiteral("this kind of picture cannot be read: no "
                                                    "%1 decoder is installed")
                                         .arg(format == "avif" ? "AV1" : "HEVC"));
    THeifFile opened = OpenHeif(bytes);
    if (opened.error.IsProblem() || !opened.primary)
        throw ErrorOf(opened.error, file);
    JudgeClaims(opened.primary.get(), format, bytes.size(), file);
    TDecoded decoded = DecodeWatched(opened, file);
    if (DecodeInterrupted())
        throw PictureDecodeInterrupted(file);
    if (decoded.error.IsProblem() || !decoded.image)
        throw ErrorOf(decoded.error, file);
    const heif_image* image = decoded.image.get();
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        throw PictureFileError(file, Damaged(QStringLiteral("it decodes to no picture")));
    // The size judged before decoding must be the size decoded, or the judgement meant nothing.
    const QSize claimed(heif_image_handle_get_width(opened.primary.get()),
                        heif_image_handle_get_height(opened.primary.get()));
    if (QSize(width, height) != claimed)
        throw PictureFileError(file, Damaged(QStringLiteral("its picture data is %1 x %2 pixels, "
                                                            "its header claims %3 x %4")
                                                 .arg(width)
                                                 .arg(height)
                                                 .arg(claimed.width())
                                                 .arg(claimed.height())));
    // The pixels stay in libheif's buffer, which the picture releases when it goes.
    QImage picture(
        pixels, width, height, stride, QImage::Format_RGBA8888,
        [](void* held) { heif_image_release(static_cast<const heif_image*>(held)); },
        const_cast<heif_image*>(decoded.image.release()));
    picture.setColorSpace(ColourSpaceOf(opened.primary.get()));
    return picture;
}

THeifDescription ReadHeifDescription(const QByteArray& bytes) {
    THeifDescription description;
    const THeifFile file = OpenHeif(bytes);
    const heif_image_handle* handle = file.primary.get();
    if (!handle)
        return description;
    const QColorSpace space = ColourSpaceOf(handle);
    description.ColourConverted = space.isValid() && space != QColorSpace::SRgb;
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    std::vector<heif_item_id> ids(std::size_t(std::max(count, 0)));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
    for (const heif_item_id id : ids) {
        const QByteArray type = heif_image_handle_get_metadata_type(handle, id);
        const QByteArray content = heif_image_handle_get_metadata_content_type(handle, id);
        QByteArray block(qsizetype(heif_image_handle_get_metadata_size(handle, id)), '\0');
        if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
            continue;
        if (type == "Exif" && description.Exif.isEmpty() && block.size() >= 4) {
            // The item begins with the offset of the TIFF header from the end of the offset.
            const quint32 offset = (quint32(uchar(block[0])) << 24) |
                                   (quint32(uchar(block[1])) << 16) |
                                   (quint32(uchar(block[2])) << 8) | quint32(uchar(block[3]));
            if (offset <= quint32(block.size() - 4))
                description.Exif = block.mid(4 + qsizetype(offset));
        } else if (type == "mime" && content == "application/rdf+xml" &&
                   description.Xmp.isEmpty()) {
            description.Xmp = block;
        }
    }
    return description;
}

} // namespace pictomill
