// SPDX-License-Identifier: Apache-2.0
// Photographs are turned upright on load as their EXIF orientation says.

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <vector>

#include "raster/picture_file.h"
#include "raster/picture_orientation.h"
#include "support/bitmap_fixtures.h"
#include "support/exif_fixtures.h"

namespace pictomill {
namespace {

using testing::PixelAt;
using testing::WithFields;

// The stored picture, 3 x 2, every pixel its own colour:
//   a b c
//   d e f
constexpr TAlphaColor a = 0xFFFF0000, b = 0xFF00FF00, c = 0xFF0000FF, d = 0xFFFFFF00,
                      e = 0xFF00FFFF, f = 0xFFFF00FF;

QByteArray StoredPng(int width = 3, int height = 2) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const TAlphaColor colours[2][3] = {{a, b, c}, {d, e, f}};
    for (int y = 0; y < std::min(height, 2); ++y)
        for (int x = 0; x < std::min(width, 3); ++x)
            image.setPixel(x, y, colours[y][x]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QByteArray Tagged(const QByteArray& picture, int orientation) {
    return WithFields(picture, {{"Exif.Image.Orientation", std::to_string(orientation)}});
}

std::vector<std::vector<TAlphaColor>> Rows(const TBitmap& bitmap) {
    std::vector<std::vector<TAlphaColor>> rows(std::size_t(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            rows[std::size_t(y)].push_back(PixelAt(bitmap, x, y));
    return rows;
}

TEST(PictureOrientation, EveryTagValueShowsThePictureUpright) {
    // The upright picture for each value, as the EXIF standard describes them.
    const struct {
        int tag;
        std::vector<std::vector<TAlphaColor>> upright;
    } cases[] = {
        {1, {{a, b, c}, {d, e, f}}},   // as stored
        {2, {{c, b, a}, {f, e, d}}},   // mirrored left to right
        {3, {{f, e, d}, {c, b, a}}},   // half a turn
        {4, {{d, e, f}, {a, b, c}}},   // mirrored top to bottom
        {5, {{a, d}, {b, e}, {c, f}}}, // mirrored across the main diagonal
        {6, {{d, a}, {e, b}, {f, c}}}, // a quarter turn clockwise
        {7, {{f, c}, {e, b}, {d, a}}}, // mirrored across the other diagonal
        {8, {{c, f}, {b, e}, {a, d}}}, // a quarter turn anticlockwise
    };
    for (const auto& row : cases) {
        const TBitmap loaded = LoadPictureBytes(Tagged(StoredPng(), row.tag), "photo.png");
        EXPECT_EQ(Rows(loaded), row.upright) << "orientation " << row.tag;
    }
}

TEST(PictureOrientation, UnknownValuesAndNoTagLeaveThePictureAsStored) {
    const std::vector<std::vector<TAlphaColor>> stored = {{a, b, c}, {d, e, f}};
    EXPECT_EQ(Rows(LoadPictureBytes(StoredPng(), "plain.png")), stored);
    for (int tag : {0, 9, 300})
        EXPECT_EQ(Rows(LoadPictureBytes(Tagged(StoredPng(), tag), "odd.png")), stored) << tag;
}

TEST(PictureOrientation, TheSizeLimitAppliesToTheUprightPicture) {
    // 9000 x 10 stored, turned: 10 x 9000 upright, whose longer side becomes 8192.
    const TBitmap loaded = LoadPictureBytes(Tagged(StoredPng(9000, 10), 6), "wide.png");
    EXPECT_EQ(QSize(loaded.Width(), loaded.Height()), QSize(9, 8192));
}

TEST(PictureOrientation, OrientedSizeSwapsSidesForTheTurningValues) {
    for (int tag = 1; tag <= 8; ++tag)
        EXPECT_EQ(OrientedSize(QSize(400, 300), OrientationFromTag(tag)),
                  tag >= 5 ? QSize(300, 400) : QSize(400, 300))
            << tag;
}

} // namespace
} // namespace pictomill
