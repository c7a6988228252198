// SPDX-License-Identifier: Apache-2.0
#include <QColorSpace>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "raster/bitmap.h"
#include "raster/canvas.h"
#include "raster/pixel_memory.h"
#include "raster/raster_error.h"
#include "raster/rect.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeGradient;
using testing::PixelAt;
using testing::SameBitmap;

TEST(Bitmap, CreateIsTransparentBlack) {
    TBitmap bitmap(7, 3);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_TRUE(SameBitmap(MakeFilled(7, 3, Colors::TransparentBlack), bitmap));
}

TEST(Bitmap, ImpossibleSizesRaiseAClearError) {
    EXPECT_THROW(TBitmap(-1, 10), RasterError);
    // MaxSide is the largest side allowed, so 16385 is the smallest side that must fail, even with
    // a height of 1.
    EXPECT_THROW(TBitmap(TBitmap::MaxSide + 1, 1), RasterError);
    try {
        TBitmap bitmap(40000, 10);
        FAIL() << "no error";
    } catch (const RasterError& error) {
        // The text quotes both requested sides and the limit, so changing MaxSide or the wording
        // means changing this string too.
        EXPECT_STREQ(error.what(),
                     "cannot create a 40000 x 10 picture: the largest side is 16384 pixels");
    }
    TBitmap bitmap(4, 4);
    // The throw has to come before the old pixels or sizes are given up, or the width checked next
    // would no longer be 4.
    EXPECT_THROW(bitmap.SetWidth(TBitmap::MaxSide + 1), RasterError);
    EXPECT_EQ(bitmap.Width(), 4) << "a failed size change keeps the bitmap";
}

// A codec decoding into a bitmap writes opaque words where the bitmap keeps them; a codec that
// brings an image of its own has that image adopted instead.
TEST(Bitmap, FilledTakesPixelsWrittenInPlaceOrAnImagePutInstead) {
    const TBitmap inPlace = TBitmap::Filled(3, 2, [](QImage& opaque) {
        // ASSERT_EQ returns from the enclosing function with no value, so this callback has to
        // return void.
        ASSERT_EQ(opaque.format(), QImage::Format_RGB32);
        opaque.fill(qRgb(10, 20, 30));
        opaque.setPixel(2, 1, qRgb(200, 100, 0));
    });
    EXPECT_EQ(PixelAt(inPlace, 0, 0), MakeOpaqueColor(10, 20, 30));
    EXPECT_EQ(PixelAt(inPlace, 2, 1), MakeOpaqueColor(200, 100, 0));

    const TBitmap replaced = TBitmap::Filled(3, 2, [](QImage& opaque) {
        // The replacement differs in size and format from the 3 x 2 image handed in. The result
        // must follow it: 4 x 5, with grey 128 spread to all three channels at full alpha.
        opaque = QImage(4, 5, QImage::Format_Grayscale8);
        opaque.fill(128);
    });
    ASSERT_EQ(QSize(replaced.Width(), replaced.Height()), QSize(4, 5));
    EXPECT_EQ(PixelAt(replaced, 3, 4), MakeOpaqueColor(128, 128, 128));
}

TEST(Bitmap, SetSizeClearsOnlyWhenTheSizeChanges) {
    TBitmap bitmap = MakeGradient(5, 4);
    // Setting the size it already has must be a no-op. If it cleared, the gradient compared below
    // would be gone.
    bitmap.SetWidth(5);
    bitmap.SetHeight(4);
    EXPECT_TRUE(SameBitmap(MakeGradient(5, 4), bitmap));

    bitmap.SetWidth(6);
    EXPECT_TRUE(SameBitmap(MakeFilled(6, 4, 0), bitmap));
    bitmap = MakeGradient(5, 4);
    bitmap.SetHeight(2);
    EXPECT_TRUE(SameBitmap(MakeFilled(5, 2, 0), bitmap));

    // An empty bitmap keeps the side it was given: width first, then height.
    TBitmap grown;
    // At 40 x 0 there are no pixels yet, but the 40 must be remembered, or SetHeight(30) would
    // have no width to build a 40 x 30 bitmap from.
    grown.SetWidth(40);
    EXPECT_EQ(grown.Width(), 40);
    EXPECT_TRUE(grown.IsEmpty());
    grown.SetHeight(30);
    EXPECT_TRUE(SameBitmap(MakeFilled(40, 30, 0), grown));
}

// An assigned copy shares the pixels until either side writes, and a write never shows on the
// other side: whichever writes, through a view or the canvas, on small pictures and on the
// huge-page pictures of the pool, and whatever the copy held before.
TEST(Bitmap, AnAssignedCopyNeverSeesTheOthersWrites) {
    auto writeView = [](TBitmap& bitmap) {
        TBitmapData data;
        ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
        data.SetPixel(0, 0, Colors::White);
        bitmap.Unmap(data);
    };
    auto paint = [](TBitmap& bitmap) {
        TCanvas canvas(bitmap);
        ASSERT_TRUE(canvas.BeginScene());
        canvas.Clear(Colors::White);
        canvas.EndScene();
    };
    // At four bytes a pixel these are 180 bytes and 12,000,000 bytes, which puts one size on each
    // of the two allocation paths.
    for (QSize size : {QSize(9, 5), QSize(2000, 1500)}) {
        for (bool copyWrites : {true, false}) {
            for (bool withCanvas : {false, true}) {
                SCOPED_TRACE(::testing::Message() << size.width() << " copy writes " << copyWrites
                                                  << " canvas " << withCanvas);
                TBitmap original = MakeGradient(size.width(), size.height());
                // Starting at 3 x 3 makes Assign replace pixels and a size that the copy already
                // holds.
                TBitmap copy(3, 3);
                copy.Assign(original);
                ASSERT_TRUE(SameBitmap(original, copy));
                // Taken after Assign and from the side that will not write, so any later change in
                // it could only come from the other side's write.
                const std::uint64_t untouched = (copyWrites ? original : copy).ContentStamp();
                TBitmap& writer = copyWrites ? copy : original;
                withCanvas ? paint(writer) : writeView(writer);
                EXPECT_EQ(PixelAt(writer, 0, 0), Colors::White);
                const TBitmap& other = copyWrites ? original : copy;
                // The gradient is opaque black at (0, 0) and both writers put white there, so a
                // leaked write shows at once; the full comparison below covers the rest.
                EXPECT_EQ(PixelAt(other, 0, 0), MakeOpaqueColor(0, 0, 0));
                EXPECT_TRUE(SameBitmap(other, MakeGradient(size.width(), size.height())));
                EXPECT_EQ(other.ContentStamp(), untouched);
            }
        }
    }
}

TEST(Bitmap, ViewsPassStoredWordsThroughUnchanged) {
    TBitmap bitmap = MakeGradient(6, 4);
    TBitmapData data;
    ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
    data.SetPixel(2, 1, 0x80402010u); // premultiplied, half transparent
    data.GetScanline(3)[5] = 0x01010101u;
    bitmap.Unmap(data);
    EXPECT_FALSE(data.IsMapped());

    // Reading goes through a const reference, which Map must accept for Read access; the same
    // `data` is reused because Unmap has reset it.
    const TBitmap& readOnly = bitmap;
    ASSERT_TRUE(readOnly.Map(TMapAccess::Read, data));
    EXPECT_EQ(data.GetPixel(2, 1), 0x80402010u);
    EXPECT_EQ(data.GetScanline(3)[5], 0x01010101u);
    EXPECT_EQ(data.GetPixel(1, 1), MakeOpaqueColor(1, 1, 2))
        << "a Write view keeps unwritten pixels";
    readOnly.Unmap(data);
}

TEST(Bitmap, MapFailsOnEmptyBitmapsAndConstWrites) {
    TBitmapData data;
    TBitmap empty(0, 5);
    EXPECT_FALSE(empty.Map(TMapAccess::Read, data));
    const TBitmap bitmap(3, 3);
    // A const bitmap compiles with a writable access mode, so the refusal comes at run time as a
    // false result, and `data` must stay unmapped.
    EXPECT_FALSE(bitmap.Map(TMapAccess::ReadWrite, data));
    EXPECT_FALSE(data.IsMapped());
}

TEST(Bitmap, WritesNeverReachAnExportedImage) {
    TBitmap bitmap = MakeFilled(3, 3, Colors::Grey);
    const QImage exported = bitmap.Image();
    TBitmapData data;
    // `exported` is still alive here. If it shares the bitmap's pixels, mapping for Write has to
    // separate them first, or the white dot would appear in it.
    bitmap.Map(TMapAccess::Write, data);
    data.SetPixel(1, 1, Colors::White);
    bitmap.Unmap(data);
    EXPECT_EQ(exported.pixel(1, 1), Colors::Grey);
}

TEST(Bitmap, AdoptedPicturesBringOnlyTheirPixels) {
    // A decoded file's comment or colour profile must not ride along into files written later.
    QImage opaque(3, 2, QImage::Format_RGB32);
    opaque.fill(0xFF102030u);
    opaque.setText(QStringLiteral("Comment"), QStringLiteral("written by some other program"));
    opaque.setColorSpace(QColorSpace::DisplayP3);
    const TBitmap adopted(opaque);
    EXPECT_TRUE(adopted.Image().textKeys().isEmpty());
    EXPECT_FALSE(adopted.Image().colorSpace().isValid());
    EXPECT_TRUE(SameBitmap(MakeFilled(3, 2, 0xFF102030u), adopted));

    QImage straight(1, 1, QImage::Format_ARGB32); // not premultiplied
    // Half-transparent pure red: 255 x 128 / 255 = 128, so the red byte FF becomes 80 while alpha
    // stays 80.
    straight.setPixel(0, 0, 0x80FF0000u);
    EXPECT_EQ(PixelAt(TBitmap(straight), 0, 0), 0x80800000u) << "stored premultiplied";
}

TEST(Bitmap, LargeBitmapsAreCreatedClearAndCopiedWhole) {
    // Photographs take the huge-page path; it must behave as the small one does.
    TBitmap large(3000, 2000);
    for (QPoint p : {QPoint(0, 0), QPoint(2999, 1999), QPoint(1500, 1000)})
        EXPECT_EQ(PixelAt(large, p.x(), p.y()), Colors::TransparentBlack);
    const TBitmap gradient = MakeGradient(3000, 2000);
    // `large` already owns a buffer of this size and `copy` below owns none, so Assign is tried
    // from both states.
    large.Assign(gradient);
    TBitmap copy;
    copy.Assign(gradient);
    EXPECT_TRUE(SameBitmap(gradient, large));
    EXPECT_TRUE(SameBitmap(gradient, copy));
}

TEST(Bitmap, AReleasedLargeBufferServesTheNextPictureCleared) {
    std::uint64_t kept = 0;
    {
        const TBitmap dirty = MakeFilled(2000, 1500, Colors::White);
        // Read while `dirty` still holds its buffer, so the figure leaves that buffer out. It must
        // rise when the scope ends and fall back to this value once `next` takes the buffer.
        kept = PixelMemoryStats().KeptBytes;
    }
    EXPECT_GT(PixelMemoryStats().KeptBytes, kept) << "the buffer is kept, not returned";
    const TBitmap next(2000, 1500); // takes the white buffer back
    EXPECT_EQ(PixelMemoryStats().KeptBytes, kept);
    for (QPoint p : {QPoint(0, 0), QPoint(1999, 1499), QPoint(1000, 700)})
        EXPECT_EQ(PixelAt(next, p.x(), p.y()), Colors::TransparentBlack);
}

TEST(Bitmap, EveryWriteGivesANewContentStamp) {
    TBitmap bitmap = MakeFilled(4, 4, Colors::Grey);
    std::vector<std::uint64_t> stamps{bitmap.ContentStamp()};
    // Compares with all the stamps seen so far, not just the last, so a stamp that returns to an
    // older value fails too. It then records the new one, so call it once after each write.
    auto expectNew = [&](const char* what) {
        for (std::uint64_t earlier : stamps)
            EXPECT_NE(bitmap.ContentStamp(), earlier) << what;
        stamps.push_back(bitmap.ContentStamp());
    };
    {
        // std::as_const selects the read-only view; the bitmap itself is not const here.
        const TScopedBitmapData read(std::as_const(bitmap));
        EXPECT_EQ(bitmap.ContentStamp(), stamps.back()) << "a read view writes nothing";
    }
    { TScopedBitmapData write(bitmap, TMapAccess::Write); }
    // The view above stored no pixel. Opening it for Write is enough to need a new stamp.
    expectNew("a writable view");
    bitmap.CopyFromBitmap(MakeFilled(4, 4, Colors::White));
    expectNew("a copy into it");
    bitmap.Assign(MakeGradient(5, 5));
    expectNew("an assignment of another size");
    // The moved-in bitmap had a stamp of its own, which must not match any of the four recorded
    // here. Stamps therefore have to differ between bitmaps, not only within one.
    bitmap = MakeFilled(5, 5, Colors::Grey);
    expectNew("a move into it");
    bitmap.SetSize(2, 2);
    expectNew("a new size");
}

TEST(Bitmap, WholeCopyNeedsEqualSizes) {
    TBitmap target = MakeFilled(4, 4, Colors::Grey);
    // One differing side is enough to refuse: the widths match, the heights are 5 and 4.
    EXPECT_THROW(target.CopyFromBitmap(MakeGradient(4, 5)), RasterError);
    EXPECT_TRUE(SameBitmap(MakeFilled(4, 4, Colors::Grey), target)) << "nothing copied";

    // Premultiplied white at about a quarter opacity. Blended over opaque grey it would come out
    // opaque, so finding 0x40404040 unchanged proves the words were replaced.
    TBitmap translucent = MakeFilled(4, 4, 0x40404040u);
    target.CopyFromBitmap(translucent);
    EXPECT_TRUE(SameBitmap(translucent, target)) << "no blending";
}

// Copies a 4 x 3 block of a gradient into a grey 10 x 8 bitmap and checks every pixel.
struct BlockCopyCase {
    // Becomes the test's name suffix, so it must be unique in the list and use only characters
    // GoogleTest accepts in names.
    const char* name;
    // May reach outside the source; only the part inside it is copied.
    QRect srcRect;
    // Where the top left corner of srcRect lands, even when that corner is clipped away.
    int destX, destY;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the struct's raw bytes.
void PrintTo(const BlockCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockCopy : public ::testing::TestWithParam<BlockCopyCase> {};

TEST_P(BlockCopy, ClipsToSourceThenDestination) {
    const BlockCopyCase& c = GetParam();
    const TBitmap source = MakeGradient(6, 5);
    TBitmap target = MakeFilled(10, 8, Colors::Grey);
    target.CopyFromBitmap(source, c.srcRect, c.destX, c.destY);

    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            // Maps each target pixel back to the source. For SourceRectOutsideTopLeft, target (3,
            // 3) gives (-2, -1) and stays grey, while (5, 4) gives (0, 0), the first pixel copied.
            const int sx = x - c.destX + c.srcRect.left();
            const int sy = y - c.destY + c.srcRect.top();
            // Only the rectangle and the source are tested; the loops visit target pixels alone,
            // which clips to the destination.
            const bool copied = c.srcRect.contains(sx, sy) && sx >= 0 && sy >= 0 &&
                                sx < source.Width() && sy < source.Height();
            const TAlphaColor expected = copied ? PixelAt(source, sx, sy) : Colors::Grey;
            // ASSERT stops at the first wrong pixel, so one fault does not report up to 80 times.
            ASSERT_EQ(PixelAt(target, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

// RectI takes left, top, right and bottom, the last two exclusive: RectI(1, 1, 5, 4) is 4 x 3.
// PastTheRightEdge keeps 2 x 2 pixels, as columns 8 and 9 and rows 6 and 7 are all that remain of
// the 10 x 8 target. SourceRectPastSource also keeps 2 x 2, since the 6 x 5 source ends at column
// 5 and row 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCopy,
    ::testing::Values(BlockCopyCase{"Inside", RectI(1, 1, 5, 4), 2, 3},
                      BlockCopyCase{"NegativeDestination", RectI(0, 0, 4, 3), -2, -1},
                      BlockCopyCase{"PastTheRightEdge", RectI(0, 0, 4, 3), 8, 6},
                      BlockCopyCase{"SourceRectOutsideTopLeft", RectI(-2, -1, 2, 2), 3, 3},
                      BlockCopyCase{"SourceRectPastSource", RectI(4, 3, 9, 9), 0, 0},
                      BlockCopyCase{"EntirelyOutside", RectI(0, 0, 4, 3), 20, 0}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace pictomill
