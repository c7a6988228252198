// SPDX-License-Identifier: Apache-2.0
// Every effect's output on the built-in sample at its default settings, pinned by a checksum of
// its pixels. The kernels' reference tests compare fast code with slow code on small scenes; this
// table catches a change that moves both together, or one in the host's hand-overs, on a real
// photograph. A deliberate change of an effect's look updates its row here.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "effects/effect_catalogue.h"
#include "effects/host/effect_random.h"
#include "effects/host/filters.h"
#include "raster/picture_file.h"
#include "support/gui_app.h"
#include "support/recording_view.h"
#include "effects/cartoon.h"
#include "effects/hatching.h"
#include "effects/oil_painting.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "effects/pencil_sketch3.h"
#include "effects/stipple.h"

namespace pictomill {
namespace {

using testing::RecordingView;

// FNV-1a over the size and every pixel word, row by row.
std::uint64_t Checksum(const TBitmap& bitmap) {
    // The offset basis here and the prime below are FNV-1a's 64-bit constants, and the unsigned
    // product wraps modulo 2^64 as the hash requires. Changing either one, or the order in which
    // words go in, makes the pinned checksums useless.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) {
            // Shifting takes the low byte first whatever the machine's byte order: 0x12345678 goes
            // in as 0x78, 0x56, 0x34, 0x12. The byte is mixed in before the multiplication; the
            // other order is FNV-1, which gives other sums.
            hash ^= (word >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    // The pixels go in as one stream without row marks, so the size has to be part of it: a 4 x 2
    // and a 2 x 4 picture of one plain colour would otherwise hash alike.
    add(std::uint32_t(bitmap.Width()));
    add(std::uint32_t(bitmap.Height()));
    const TScopedBitmapData data(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            add(data.GetPixel(x, y));
    return hash;
}

// One row makes one test. The name becomes part of the test's name, so it must be unique and keep
// to letters, digits and underscores. Only the Painting 2 rows vary the brush set; the others all
// carry OilPainting.
struct TPinnedOutput {
    const char* name;
    EffectId effect;
    bool preview;
    TBrushSet brushes;
    std::uint64_t checksum;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row type's namespace.
// Without it a failing test would show the row as raw bytes.
void PrintTo(const TPinnedOutput& row, std::ostream* out) {
    *out << row.name;
}

class EffectChecksums : public ::testing::TestWithParam<TPinnedOutput> {
protected:
    // Runs once before the first row, so all rows share one repository. The view and the filters
    // of a test only borrow it, and as locals of the test body they are gone before the suite
    // deletes it.
    static void SetUpTestSuite() {
        testing::EnsureGuiApplication();
        repository = new TRepository();
    }
    static void TearDownTestSuite() { delete repository; }

    static inline TRepository* repository = nullptr;
};

TEST_P(EffectChecksums, DefaultSettingsOnTheSample) {
    const TPinnedOutput& row = GetParam();
    // Declared before the filters, which hold a reference to it: locals are destroyed in reverse
    // order, so the filters go first, while the view they report to still exists.
    RecordingView view(*repository, LoadPicture(QLatin1String(SamplePicturePath)));
    // The lookup gives null for an effect that is not in the catalogue, and the result is used
    // unchecked, so a row must name a catalogued effect.
    view.sliders = FindEffect(row.effect)->Defaults;
    view.brushSet = row.brushes;
    TFilters filters(view, *repository);
    filters.CurrentEffect = row.effect;
    // Pencil Sketch 2 continues the user-interface generator: start it where the program does.
    EffectRandom::SetRandomSeed(0);

    // Both spies must be connected before Process, because an effect that runs on the calling
    // thread is over by the time that call returns.
    QSignalSpy finished(&filters, &TFilters::RunFinished);
    QSignalSpy previewed(&filters, &TFilters::PreviewFinished);
    filters.Process(row.preview);
    // Waiting counts only signals that arrive during the wait. A run already finished, such as
    // Pencil Sketch 2's, would sit out the full 120000 ms and fail, so the wait is for workers
    // only; it also turns the event loop that their hand-overs need.
    if (filters.WorkersActive()) {
        ASSERT_TRUE((row.preview ? previewed : finished).wait(120000));
    }
    // A failed run also returns to Idle and emits its signal, so a successful wait alone does not
    // show that the effect worked.
    EXPECT_TRUE(view.errors.empty());

    const TBitmap& output = row.preview ? view.preview : view.result;
    // The text after the macro is evaluated only on failure, so the second checksum costs nothing
    // otherwise. It prints a literal ready for the table; hex output drops leading zeros, so a
    // value may have fewer than 16 digits.
    EXPECT_EQ(Checksum(output), row.checksum)
        << std::hex << "0x" << Checksum(output) << "ull is the checksum now";
}

// Painting 2 has a row for each of four brush sets and none for its preview; every other effect
// here has a full run and a preview. The lambda at the end names each test after its row instead
// of its index, so reordering rows renames nothing.
INSTANTIATE_TEST_SUITE_P(
    Sample, EffectChecksums,
    ::testing::Values(TPinnedOutput{"PencilSketch1", PencilSketch1Effect.Id, false,
                                    TBrushSet::OilPainting, 0x356be286d9d6f6cfull},
                      TPinnedOutput{"PencilSketch1Preview", PencilSketch1Effect.Id, true,
                                    TBrushSet::OilPainting, 0x66cf8799d269984bull},
                      TPinnedOutput{"PencilSketch2", PencilSketch2Effect.Id, false,
                                    TBrushSet::OilPainting, 0x1b8fe04ce65a1107ull},
                      TPinnedOutput{"PencilSketch2Preview", PencilSketch2Effect.Id, true,
                                    TBrushSet::OilPainting, 0x7bf925c2dc95a75eull},
                      TPinnedOutput{"PenAndInk1", PenAndInk1Effect.Id, false,
                                    TBrushSet::OilPainting, 0x95940f777e9abe0aull},
                      TPinnedOutput{"PenAndInk1Preview", PenAndInk1Effect.Id, true,
                                    TBrushSet::OilPainting, 0x2422fa6de996ae45ull},
                      TPinnedOutput{"Painting1", Painting1Effect.Id, false, TBrushSet::OilPainting,
                                    0x3ec43b6c03f9aa4ull},
                      TPinnedOutput{"Painting1Preview", Painting1Effect.Id, true,
                                    TBrushSet::OilPainting, 0x239c2cffb33fbc62ull},
                      TPinnedOutput{"Painting2OilPainting", Painting2Effect.Id, false,
                                    TBrushSet::OilPainting, 0x4cfa07e809b55c9eull},
                      TPinnedOutput{"Painting2Watercolor", Painting2Effect.Id, false,
                                    TBrushSet::Watercolor, 0x2b6987e70b45958dull},
                      TPinnedOutput{"Painting2Crosshatching", Painting2Effect.Id, false,
                                    TBrushSet::Crosshatching, 0x9dc9fd0c11412b4aull},
                      TPinnedOutput{"Painting2OilPastel", Painting2Effect.Id, false,
                                    TBrushSet::OilPastel, 0xd2ca4cc4d11dae37ull},
                      TPinnedOutput{"PencilSketch3", PencilSketch3Effect.Id, false,
                                    TBrushSet::OilPainting, 0x09f65a902a6bf530ull},
                      TPinnedOutput{"PencilSketch3Preview", PencilSketch3Effect.Id, true,
                                    TBrushSet::OilPainting, 0xbb1ccbdfe7099b7cull},
                      TPinnedOutput{"OilPainting", OilPaintingEffect.Id, false,
                                    TBrushSet::OilPainting, 0xfa4985aa0f8dcc72ull},
                      TPinnedOutput{"OilPaintingPreview", OilPaintingEffect.Id, true,
                                    TBrushSet::OilPainting, 0xaff1994093198eedull},
                      TPinnedOutput{"Cartoon", CartoonEffect.Id, false, TBrushSet::OilPainting,
                                    0xc3488c42d71f907full},
                      TPinnedOutput{"CartoonPreview", CartoonEffect.Id, true,
                                    TBrushSet::OilPainting, 0x6096e49d41911113ull},
                      TPinnedOutput{"Crosshatching", HatchingEffect.Id, false,
                                    TBrushSet::OilPainting, 0x490f423efe5b0158ull},
                      TPinnedOutput{"CrosshatchingPreview", HatchingEffect.Id, true,
                                    TBrushSet::OilPainting, 0x9e9b4b13a82e13c7ull},
                      TPinnedOutput{"StippledInk", StippleEffect.Id, false, TBrushSet::OilPainting,
                                    0xf4c59afdd0e6a746ull},
                      TPinnedOutput{"StippledInkPreview", StippleEffect.Id, true,
                                    TBrushSet::OilPainting, 0xf3954293cbc30a42ull}),
    [](const ::testing::TestParamInfo<TPinnedOutput>& pinned) { return pinned.param.name; });

} // namespace
} // namespace pictomill
