// SPDX-License-Identifier: Apache-2.0
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/render_options.h"
#include "session/parameter_file.h"
#include "effects/media/repository.h"
#include "effects/painting2.h"
#include "effects/pencil_sketch1.h"

namespace pictomill {
namespace {

TParseResult Parse(const QString& line) {
    return ParseRenderOptions(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

TEST(RenderOptions, DefaultsComeFromTheEffect) {
    const TParseResult parsed = Parse(QStringLiteral("in.jpg out.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    const TRenderOptions& o = *parsed.Options;
    EXPECT_EQ(o.Effect, PencilSketch1Effect.Id);
    EXPECT_EQ(o.Sliders, (TSliderValues{12, 100, 140, 12, 255}));
    EXPECT_FALSE(o.Preview);
    EXPECT_EQ(o.Anchor, QPointF(180, 20));
    EXPECT_TRUE(o.StartFromBlankCanvas);
    EXPECT_EQ(o.Input, QStringLiteral("in.jpg"));
    EXPECT_EQ(o.Output, QStringLiteral("out.png"));
}

TEST(RenderOptions, AnOutputWithoutExtensionGetsJpg) {
    const struct {
        const char* output;
        const char* expected;
    } cases[] = {{"out", "out.jpg"}, {"dir.d/out", "dir.d/out.jpg"}, {"out.PNG", "out.PNG"}};
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QStringLiteral("in.jpg ") + QLatin1String(c.output));
        ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Output, QLatin1String(c.expected)) << c.output;
    }
}

TEST(RenderOptions, EveryOptionIsRead) {
    const TParseResult parsed = Parse(QStringLiteral(
        "--effect PENCIL1 --p1 12.7 --p5 0 --preview --anchor 10.5,-3 --brushes watercolor "
        "--paint-over --quiet --sample out.jpg"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    const TRenderOptions& o = *parsed.Options;
    // Held in single precision, as the window's sliders hold them.
    EXPECT_EQ(o.Sliders, (TSliderValues{double(12.7f), 100, 140, 12, 0}));
    EXPECT_TRUE(o.Preview);
    EXPECT_EQ(o.Anchor, QPointF(10.5, -3));
    EXPECT_EQ(o.Brushes, TBrushSet::Watercolor);
    EXPECT_FALSE(o.StartFromBlankCanvas);
    EXPECT_TRUE(o.Quiet);
    EXPECT_EQ(o.Input, QLatin1String(SamplePicturePath));

    EXPECT_EQ(Parse(QStringLiteral("--effect \"Pencil Sketch 1\" a b")).Options, std::nullopt)
        << "split on spaces, the title is three words";
    EXPECT_TRUE(ParseRenderOptions({QStringLiteral("--effect"), QStringLiteral("pencil sketch 1"),
                                    QStringLiteral("a"), QStringLiteral("b")})
                    .Options);
}

TEST(RenderOptions, CustomBrushesTakeTheFilesUpToInputAndOutput) {
    TParseResult parsed =
        Parse(QStringLiteral("--effect painting2 --custom-brushes a.png b.png in.jpg out.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->CustomBrushes, (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(parsed.Options->Brushes, TBrushSet::Custom);
    EXPECT_EQ(parsed.Options->Input, QStringLiteral("in.jpg"));

    parsed = Parse(QStringLiteral("--custom-brushes a.png --quiet in.jpg out.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->CustomBrushes, QStringList{"a.png"});
    EXPECT_EQ(parsed.Options->Output, QStringLiteral("out.png"));
}

TEST(RenderOptions, MistakesAreUsageErrors) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"--effect watercolour a b", "unknown effect 'watercolour'; available: pencil1"},
        {"--p1 256 a b", "--p1 takes a number from 0 to 255"},
        {"--p3 -1 a b", "--p3 takes a number from 0 to 255"},
        {"--p2 a b", "--p2 takes a number from 0 to 255"},
        {"--anchor 3 a b", "--anchor takes X,Y"},
        {"--brushes felt a b", "--brushes takes oil-painting"},
        {"--colour a b", "unknown option '--colour'"},
        {"only-input.jpg", "expected INPUT and OUTPUT"},
        {"a b c", "expected INPUT and OUTPUT"},
        {"--custom-brushes --quiet a b", "--custom-brushes takes one or more picture files"},
        {"--effect surface --preview a b", "the surface drawing has no preview"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        EXPECT_FALSE(parsed.Options) << c.line;
        EXPECT_TRUE(parsed.Message.startsWith(QLatin1String(c.message)))
            << c.line << ": " << parsed.Message.toStdString();
    }
}

TEST(RenderOptions, OutputDirMakesEveryOtherArgumentAnInput) {
    TParseResult parsed = Parse(QStringLiteral(
        "--effect painting2 --output-dir out a.jpg b.png --jobs 3 --overwrite --format PNG c.tif"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    TRenderOptions o = *parsed.Options;
    EXPECT_TRUE(o.IsBatch());
    EXPECT_EQ(o.OutputDir, QStringLiteral("out"));
    EXPECT_EQ(o.Inputs, (QStringList{"a.jpg", "b.png", "c.tif"}));
    EXPECT_EQ(o.Jobs, 3);
    EXPECT_TRUE(o.Overwrite);
    EXPECT_EQ(o.Format, TOutputFormat::Png);
    EXPECT_EQ(o.Sliders, FindEffect(Painting2Effect.Id)->Defaults);

    parsed = Parse(QStringLiteral("--output-dir out one.jpg"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    o = *parsed.Options;
    EXPECT_EQ(o.Inputs, QStringList{"one.jpg"});
    EXPECT_EQ(o.Jobs, 0) << "one per core";
    EXPECT_FALSE(o.Overwrite);
    EXPECT_EQ(o.Format, TOutputFormat::Jpeg);
    EXPECT_FALSE(Parse(QStringLiteral("in.jpg out.jpg")).Options->IsBatch());
}

TEST(RenderOptions, BatchMistakesAreUsageErrors) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"--output-dir out", "needs one or more INPUT"},
        {"--output-dir out --preview a.jpg", "--preview renders one picture"},
        {"--output-dir out --jobs 0 a.jpg", "--jobs takes a whole number"},
        {"--output-dir out --jobs two a.jpg", "--jobs takes a whole number"},
        {"--output-dir out --format gif a.jpg", "--format takes jpg, png, webp or tif"},
        {"--output-dir out - a.jpg", "- (standard input) is one picture"},
        {"--output-dir", "--output-dir takes a folder"},
        {"--jobs 2 a.jpg b.jpg", "--jobs goes with --output-dir"},
        {"--overwrite a.jpg b.jpg", "--overwrite goes with --output-dir"},
        {"--recursive a.jpg b.jpg", "--recursive goes with --output-dir"},
        {"--format png a.jpg b.jpg", "--format png does not match the extension of b.jpg"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        EXPECT_FALSE(parsed.Options) << c.line;
        EXPECT_TRUE(parsed.Message.contains(QLatin1String(c.message)))
            << c.line << ": " << parsed.Message.toStdString();
    }
}

TEST(RenderOptions, SlidersTakePercentagesAndSnapAsTheWindowsSlidersDo) {
    const struct {
        const char* option;
        const char* text;
        double expected;
    } cases[] = {
        {"--p1", "39%", double(float(39 * 255 / 100.0))}, // the window shows 99.45 as 39%
        {"--p1", "100%", 255},
        {"--p2", "0%", 0},
        {"--p3", "0.1", double(0.1f)},
        {"--p5", "12.5", 12}, // the fifth snaps to whole numbers, halves to even
        {"--p5", "13.5", 14},
        {"--p5", "50%", 128}, // 127.5
        {"--p5", "254.6", 255},
    };
    for (const auto& c : cases) {
        const TParseResult parsed =
            ParseRenderOptions({QLatin1String(c.option), QLatin1String(c.text), QStringLiteral("a"),
                                QStringLiteral("b.jpg")});
        ASSERT_TRUE(parsed.Options) << c.text << ": " << parsed.Message.toStdString();
        const int k = c.option[3] - '1';
        EXPECT_EQ(parsed.Options->Sliders[std::size_t(k)], c.expected) << c.option << " " << c.text;
    }
    for (const char* wrong : {"101%", "-1%", "x%", "%"})
        EXPECT_FALSE(ParseRenderOptions({QStringLiteral("--p1"), QLatin1String(wrong),
                                         QStringLiteral("a"), QStringLiteral("b")})
                         .Options)
            << wrong;
}

TEST(RenderOptions, AParameterFileSetsTheRunAndLaterOptionsOverrideIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.pmx"));
    TParameterSet set;
    set.Effect = Painting2Effect.Id;
    set.Sliders = {1, 2, 3.5, 4, 5};
    set.Brushes = TBrushSet::Crosshatching;
    set.StartFromBlankCanvas = false;
    SaveParameterFile(set, file);

    TParseResult parsed =
        ParseRenderOptions({QStringLiteral("--p1"), QStringLiteral("99"),
                            QStringLiteral("--params"), file, QStringLiteral("--p2"),
                            QStringLiteral("20"), QStringLiteral("a"), QStringLiteral("b.jpg")});
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->Effect, Painting2Effect.Id);
    EXPECT_EQ(parsed.Options->Sliders, (TSliderValues{1, 20, 3.5, 4, 5}));
    EXPECT_EQ(parsed.Options->Brushes, TBrushSet::Crosshatching);
    EXPECT_FALSE(parsed.Options->StartFromBlankCanvas);

    parsed = ParseRenderOptions({QStringLiteral("--params"), dir.filePath("missing.pmx"),
                                 QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(parsed.Options);
    EXPECT_TRUE(parsed.Message.contains(QLatin1String("missing.pmx")))
        << parsed.Message.toStdString();

    set.Brushes = TBrushSet::Custom;
    SaveParameterFile(set, file);
    parsed = ParseRenderOptions(
        {QStringLiteral("--params"), file, QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(parsed.Options);
    EXPECT_TRUE(parsed.Message.contains(QLatin1String("--custom-brushes")));
}

TEST(RenderOptions, StreamsAndDevicesKeepTheirNamesAndTakeTheFormatGiven) {
    const struct {
        const char* line;
        const char* output;
        bool stream;
        TOutputFormat format;
    } cases[] = {
        {"a.jpg -", "-", true, TOutputFormat::Jpeg},
        {"--format webp - -", "-", true, TOutputFormat::Webp},
        {"a.jpg /dev/null", "/dev/null", true, TOutputFormat::Jpeg},
        {"--format png a.jpg /dev/stdout", "/dev/stdout", true, TOutputFormat::Png},
        {"--format tif a.jpg out", "out.tif", false, TOutputFormat::Tiff},
        {"--format jpeg a.jpg out.JPG", "out.JPG", false, TOutputFormat::Jpeg},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        ASSERT_TRUE(parsed.Options) << c.line << ": " << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Output, QLatin1String(c.output)) << c.line;
        EXPECT_EQ(parsed.Options->OutputIsStream, c.stream) << c.line;
        EXPECT_EQ(parsed.Options->Format, c.format) << c.line;
    }
}

// After "--" every argument is a file, and a name that starts with ':' is a file in the current
// folder, never one of the program's own resources, wherever a file is named.
TEST(RenderOptions, FileNamesAreNeverOptionsOrResources) {
    const struct {
        const char* line;
        const char* input;
        const char* output;
    } cases[] = {
        {"-- --odd.jpg --out.png", "--odd.jpg", "--out.png"},
        {"--quiet -- -in.jpg -", "-in.jpg", "-"},
        {"-- --sample --", "--sample", "--.jpg"},
        {":photo.jpg :drawing.png", "./:photo.jpg", "./:drawing.png"},
        {"-- :photo.jpg :/drawing", "./:photo.jpg", "./:/drawing.jpg"},
        {"--sample out.jpg", SamplePicturePath, "out.jpg"},
        {"--custom-brushes a.png -- :in.jpg out.jpg", "./:in.jpg", "out.jpg"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        ASSERT_TRUE(parsed.Options) << c.line << ": " << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Input, QLatin1String(c.input)) << c.line;
        EXPECT_EQ(parsed.Options->Output, QLatin1String(c.output)) << c.line;
        EXPECT_FALSE(parsed.Options->OutputIsStream && parsed.Options->Output != "-") << c.line;
    }

    const TParseResult batch =
        Parse(QStringLiteral("--output-dir :out --custom-brushes :b.png -- --a.jpg :c.jpg"));
    ASSERT_TRUE(batch.Options) << batch.Message.toStdString();
    EXPECT_EQ(batch.Options->OutputDir, QStringLiteral("./:out"));
    EXPECT_EQ(batch.Options->CustomBrushes, QStringList{"./:b.png"});
    EXPECT_EQ(batch.Options->Inputs, (QStringList{"--a.jpg", "./:c.jpg"}));

    EXPECT_EQ(Parse(QStringLiteral("-- a.jpg b.jpg --quiet")).Message,
              QStringLiteral("expected INPUT and OUTPUT"))
        << "an option after -- is a third file";
}

TEST(RenderOptions, QualityAndReportTakeTheirValues) {
    EXPECT_EQ(Parse(QStringLiteral("a b.jpg")).Options->Quality, 90);
    EXPECT_EQ(Parse(QStringLiteral("--quality 75 a b.jpg")).Options->Quality, 75);
    EXPECT_TRUE(Parse(QStringLiteral("--report json a b.jpg")).Options->ReportJson);
    for (const char* wrong : {"--quality 0 a b", "--quality 101 a b", "--quality x a b",
                              "--report xml a b", "--report"})
        EXPECT_FALSE(Parse(QLatin1String(wrong)).Options) << wrong;
}

TEST(RenderOptions, VersionIsPrintedAsHelpIs) {
    const TParseResult parsed = Parse(QStringLiteral("--version"));
    EXPECT_TRUE(parsed.HelpRequested);
    EXPECT_EQ(parsed.Message, QStringLiteral("pictomill-render 4.0.0\n"));
}

TEST(RenderOptions, HelpShowsTheUsage) {
    const TParseResult parsed = Parse(QStringLiteral("--help"));
    EXPECT_TRUE(parsed.HelpRequested);
    EXPECT_TRUE(parsed.Message.startsWith(QLatin1String("usage: pictomill-render")));
}

} // namespace
} // namespace pictomill
