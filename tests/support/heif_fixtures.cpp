// SPDX-License-Identifier: Apache-2.0
#include "heif_fixtures.h"

#include <array>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <memory>

namespace pictomill::testing {

namespace {

// Encodes a QImage as a HEIF file in memory with libheif, and supplies a picture by which turns
// can be recognised. EncodeHeif gets an encoder for the codec, has ImageOf convert the pixels,
// encodes them into a context, hangs EXIF and XMP on the resulting handle, and last of all writes
// the context out through Append. QuadrantPicture and QuadrantColour work as a pair: one paints
// four flat colours, the other reads one back and rounds away the coding loss.
heif_compression_format Format(THeifCodec codec) {
    return codec == THeifCodec::Av1 ? heif_compression_AV1 : heif_compression_HEVC;
}

// An EXIF block (TIFF-structured, as HEIF stores it after its offset) of these fields.
QByteArray ExifBlock(MetadataFields fields, int orientation) {
    Exiv2::ExifData exif;
    // This replaces any orientation among the caller's fields, so the tag agrees with the file's
    // transformations. The map is passed by value, so the caller's own stays as it was.
    fields["Exif.Image.Orientation"] = std::to_string(orientation);
    for (const auto& [key, value] : fields)
        exif[key] = value;
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

// The userdata is the QByteArray given to heif_context_write. Appending keeps the file whole
// however many pieces it arrives in.
heif_error Append(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

// The stored pixels as a libheif picture of interleaved 8-bit RGB.
heif_image* ImageOf(const QImage& stored, const QColorSpace& space) {
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image)
            .code != heif_error_Ok)
        return nullptr;
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are copied one at a time because the two sides may pad them differently: a row 5 pixels
    // wide has 15 bytes of colour, but QImage aligns it to 16.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    if (space.isValid()) {
        const QByteArray icc = space.iccProfile();
        heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
    }
    return image;
}

} // namespace

bool CanEncodeHeif(THeifCodec codec) {
    return heif_have_encoder_for_format(Format(codec)) != 0;
}

QByteArray EncodeHeif(const QImage& stored, const THeifPhoto& photo) {
    // The owners below are declared after the context, so they are released before it on every
    // return path.
    const std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                         heif_context_free);
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), Format(photo.Codec), &encoder).code !=
        heif_error_Ok)
        return {};
    const std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> ownedEncoder(encoder,
                                                                              heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, 95);
    if (photo.Codec == THeifCodec::Av1)
        heif_encoder_set_parameter(encoder, "speed", "9"); // a test's picture, not an archive's
    const std::unique_ptr<heif_image, void (*)(const heif_image*)> image(
        ImageOf(stored, photo.Space), heif_image_release);
    if (!image)
        return {};
    const std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // libheif numbers its orientations as EXIF does, 1 to 8, so the value is cast without a table.
    options->image_orientation = heif_orientation(photo.Orientation);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context.get(), image.get(), encoder, options.get(), &handle)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> ownedHandle(
        handle, heif_image_handle_release);
    // With no fields there is no EXIF block at all, and the turn is carried by the transformations
    // alone.
    if (!photo.Exif.empty()) {
        const QByteArray exif = ExifBlock(photo.Exif, photo.Orientation);
        heif_context_add_exif_metadata(context.get(), handle, exif.constData(), int(exif.size()));
    }
    if (!photo.Xmp.isEmpty())
        heif_context_add_XMP_metadata(context.get(), handle, photo.Xmp.constData(),
                                      int(photo.Xmp.size()));
    QByteArray bytes;
    heif_writer writer{1, Append};
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok)
        return {};
    return bytes;
}

QImage QuadrantPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    const std::array<QRgb, 4> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                         qRgb(255, 255, 255)};
    // Integer division gives 0 for the first half of a side and 1 for the second. In an 8 x 6
    // picture, pixel (4, 3) has row 1 and column 1, so index 3, white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colours[(y * 2 / height) * 2 + x * 2 / width]);
    return picture;
}

QRgb QuadrantColour(const QImage& picture, int qx, int qy) {
    // The middle of a quadrant lies at 1/4 or 3/4 of the side: columns 2 and 6 of 8. That keeps
    // clear of the borders, where lossy coding blends neighbouring colours.
    const QRgb c =
        picture.pixel(picture.width() * (2 * qx + 1) / 4, picture.height() * (2 * qy + 1) / 4);
    // Each channel snaps to 0 or 255, so a decoded (250, 12, 3) compares equal to pure red.
    auto level = [](int v) { return v >= 128 ? 255 : 0; };
    return qRgb(level(qRed(c)), level(qGreen(c)), level(qBlue(c)));
}

} // namespace pictomill::testing
