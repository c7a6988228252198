// SPDX-License-Identifier: Apache-2.0
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/render_options.h"
#include "effects/media/repository.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "session/parameter_file.h"

namespace pictomill {
namespace {

// Checks how ParseRenderOptions turns command-line arguments into render options or into a message
// for the user. Most tests hand one line to Parse, which cuts it at spaces and drops empty pieces;
// it knows no quoting, so an argument that holds a space goes to ParseRenderOptions as a ready
// list. A successful parse fills Options, a mistake leaves it empty with the reason in Message,
// and a request such as help or version sets HelpRequested and puts its text in Message. Tests of
// parameter files first write one into a temporary folder with SaveParameterFile, since parsing
// reads it back.
TParseResult Parse(const QString& line) {
    return ParseRenderOptions(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

TEST(RenderOptions, DefaultsComeFromTheEffect) {
    const TParseResult parsed = Parse(QStringLiteral("in.jpg out.png"));
    // ASSERT leaves the test on failure, so the dereference of the optional below is reached only
    // when it holds a value.
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    const TRenderOptions& o = *parsed.Options;
    EXPECT_EQ(o.Effect, PencilSketch1Effect.Id);
    // The five values stand in the order of --p1 to --p5. They are written out here, so a change
    // to this effect's defaults has to be made here too.
    EXPECT_EQ(o.Sliders, (TSliderValues{12, 100, 140, 12, 255}));
    EXPECT_FALSE(o.Preview);
    EXPECT_EQ(o.Anchor, QPointF(180, 20));
    EXPECT_TRUE(o.StartFromBlankCanvas);
    EXPECT_EQ(o.Input, QStringLiteral("in.jpg"));
    EXPECT_EQ(o.Output, QStringLiteral("out.png"));
}

TEST(RenderOptions, AnOutputWithoutExtensionGetsJpg) {
    // The extension is looked for in the last part of the path: the dot in "dir.d/out" belongs to
    // the folder, so .jpg is still added. "out.PNG" has one already and keeps its capitals.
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
    // The effect's name matches whatever its case. --sample stands in for the input, so the single
    // file name left, out.jpg, is the output. Only --p1 and --p5 are given; the three sliders
    // between them keep the defaults of painting2.
    const TParseResult parsed = Parse(QStringLiteral(
        "--effect PAINTING2 --p1 12.7 --p5 0 --preview --anchor 10.5,-3 --brushes watercolor "
        "--paint-over --quiet --sample out.jpg"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    const TRenderOptions& o = *parsed.Options;
    // Held in single precision, as the window's sliders hold them.
    EXPECT_EQ(o.Sliders, (TSliderValues{double(12.7f), 152, 25, 64, 0}));
    EXPECT_TRUE(o.Preview);
    // X and Y come as one argument joined by a comma, may have fractions and may be negative.
    EXPECT_EQ(o.Anchor, QPointF(10.5, -3));
    EXPECT_EQ(o.Brushes, TBrushSet::Watercolor);
    EXPECT_FALSE(o.StartFromBlankCanvas);
    EXPECT_TRUE(o.Quiet);
    EXPECT_EQ(o.Input, QLatin1String(SamplePicturePath));

    // Parse treats the quotes as plain characters, so --effect receives "Pencil with its opening
    // quote, which names no effect.
    EXPECT_EQ(Parse(QStringLiteral("--effect \"Pencil Sketch 1\" a b")).Options, std::nullopt)
        << "split on spaces, the title is three words";
    // Given as one list element, the title finds the effect as its short name does, again without
    // regard to case.
    EXPECT_TRUE(ParseRenderOptions({QStringLiteral("--effect"), QStringLiteral("pencil sketch 1"),
                                    QStringLiteral("a"), QStringLiteral("b")})
                    .Options);
}

TEST(RenderOptions, CustomBrushesTakeTheFilesUpToInputAndOutput) {
    // The brush list has no end mark here, so the last two of the four files are held back as
    // input and output, and the first two become brushes.
    TParseResult parsed =
        Parse(QStringLiteral("--effect painting2 --custom-brushes a.png b.png in.jpg out.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->CustomBrushes, (QStringList{"a.png", "b.png"}));
    // Naming brush files also selects the custom set; no --brushes is needed.
    EXPECT_EQ(parsed.Options->Brushes, TBrushSet::Custom);
    EXPECT_EQ(parsed.Options->Input, QStringLiteral("in.jpg"));

    // Here the next option ends the list: --quiet stops it after a.png, and the two files that
    // follow are input and output.
    parsed = Parse(QStringLiteral("-e painting2 --custom-brushes a.png --quiet in.jpg out.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->CustomBrushes, QStringList{"a.png"});
    EXPECT_EQ(parsed.Options->Output, QStringLiteral("out.png"));
}

TEST(RenderOptions, MistakesAreUsageErrors) {
    // A word after an option that needs a value is taken as that value, even if it looks like
    // something else: "--p2 a b" tries to read "a" as a number, and "-1" after --p3 is a number
    // out of range, not an unknown option. --custom-brushes differs: followed at once by --quiet,
    // it has no files at all.
    const struct {
        const char* line;
        // Only the start of the message, so the lists that follow, such as the available effects,
        // can grow without touching this table.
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
    // With --output-dir no file is held back as an output, and inputs may stand between options:
    // c.tif comes after --format and still joins the other two. The format name is read without
    // regard to case.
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
    // Compared with the effect's own table, not with literals, so new defaults need no change
    // here.
    EXPECT_EQ(o.Sliders, FindEffect(Painting2Effect.Id)->Defaults);

    // A single input still makes a batch, because the folder decides that and not the number of
    // files.
    parsed = Parse(QStringLiteral("--output-dir out one.jpg"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    o = *parsed.Options;
    EXPECT_EQ(o.Inputs, QStringList{"one.jpg"});
    // Zero is the stored value when --jobs is absent. A user can't type it: "--jobs 0" is refused
    // in the next test.
    EXPECT_EQ(o.Jobs, 0) << "one per core";
    EXPECT_FALSE(o.Overwrite);
    EXPECT_EQ(o.Format, TOutputFormat::Jpeg);
    // Two files without a folder are one input and one output.
    EXPECT_FALSE(Parse(QStringLiteral("in.jpg out.jpg")).Options->IsBatch());
}

TEST(RenderOptions, BatchMistakesAreUsageErrors) {
    // The rows fall into three groups: batches that lack something or hold a bad value,
    // single-picture features used in a batch (--preview and standard input), and batch options
    // used without a batch. The last row is a single render whose --format contradicts the
    // output's extension.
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
        // Looks for the text anywhere in the message, so these rows don't fix how the message
        // begins.
        EXPECT_TRUE(parsed.Message.contains(QLatin1String(c.message)))
            << c.line << ": " << parsed.Message.toStdString();
    }
}

TEST(RenderOptions, SlidersTakePercentagesAndSnapAsTheWindowsSlidersDo) {
    // A percentage is taken of 255 first and snapped afterwards: for --p5, 50% gives 127.5, which
    // lies halfway and goes to the even 128. The first four sliders keep their fractions, rounded
    // to single precision.
    const struct {
        const char* option;
        const char* text;
        // Compared exactly, so a fraction has to pass through float here as well: 0.1 and 0.1f
        // differ once widened to double. Whole numbers up to 255 are the same in both.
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
        // Turns the option's digit into an index: in "--p5" the character at position 3 is '5',
        // which gives 4. This relies on the slider number being a single digit.
        const int k = c.option[3] - '1';
        EXPECT_EQ(parsed.Options->Sliders[std::size_t(k)], c.expected) << c.option << " " << c.text;
    }
    // The range holds for percentages too: 101% would be 257.55, beyond 255. A bare % has no
    // number to read.
    for (const char* wrong : {"101%", "-1%", "x%", "%"})
        EXPECT_FALSE(ParseRenderOptions({QStringLiteral("--p1"), QLatin1String(wrong),
                                         QStringLiteral("a"), QStringLiteral("b")})
                         .Options)
            << wrong;
}

TEST(RenderOptions, AParameterFileSetsTheRunAndLaterOptionsOverrideIt) {
    // The folder and the files in it are removed when this object goes out of scope, so it must
    // outlive every parse that reads them.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.pmx"));
    TParameterSet set;
    set.Effect = Painting2Effect.Id;
    set.Sliders = {1, 2, 3.5, 4, 5};
    set.Brushes = TBrushSet::Crosshatching;
    set.StartFromBlankCanvas = false;
    SaveParameterFile(set, file);

    // Arguments apply from left to right. The 99 for --p1 stands before --params, so the file's 1
    // replaces it; the 20 for --p2 stands after and replaces the file's 2. The other three sliders
    // come from the file.
    TParseResult parsed =
        ParseRenderOptions({QStringLiteral("--p1"), QStringLiteral("99"),
                            QStringLiteral("--params"), file, QStringLiteral("--p2"),
                            QStringLiteral("20"), QStringLiteral("a"), QStringLiteral("b.jpg")});
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_EQ(parsed.Options->Effect, Painting2Effect.Id);
    EXPECT_EQ(parsed.Options->Sliders, (TSliderValues{1, 20, 3.5, 4, 5}));
    EXPECT_EQ(parsed.Options->Brushes, TBrushSet::Crosshatching);
    EXPECT_FALSE(parsed.Options->StartFromBlankCanvas);

    // An unreadable file is reported as a message that names it, like any other mistake.
    parsed = ParseRenderOptions({QStringLiteral("--params"), dir.filePath("missing.pmx"),
                                 QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(parsed.Options);
    EXPECT_TRUE(parsed.Message.contains(QLatin1String("missing.pmx")))
        << parsed.Message.toStdString();

    // A parameter set can say that the brushes are custom, but this command line names no pictures
    // for them, so the parse fails and points to the option that would supply them.
    set.Brushes = TBrushSet::Custom;
    SaveParameterFile(set, file);
    parsed = ParseRenderOptions(
        {QStringLiteral("--params"), file, QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(parsed.Options);
    EXPECT_TRUE(parsed.Message.contains(QLatin1String("--custom-brushes")));
}

TEST(RenderOptions, StreamsAndDevicesKeepTheirNamesAndTakeTheFormatGiven) {
    // A stream's name gets no extension, and its format comes from --format, or is JPEG without
    // it. An ordinary file gets the extension of the format given: "out" with tif becomes out.tif.
    // "jpeg" is accepted for jpg, and it agrees with .JPG whatever the case.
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
    // Qt reads a path that starts with ':' as a resource, so "./" is put in front to make it an
    // ordinary file. The missing extension is still added afterwards: ":/drawing" becomes
    // "./:/drawing.jpg". Only the first "--" is a separator; a second one is a file name and ends
    // up as "--.jpg". In the last row "--" also closes the brush list, leaving both files after it
    // for input and output.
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
        {"-e painting2 --custom-brushes a.png -- :in.jpg out.jpg", "./:in.jpg", "out.jpg"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        ASSERT_TRUE(parsed.Options) << c.line << ": " << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Input, QLatin1String(c.input)) << c.line;
        EXPECT_EQ(parsed.Options->Output, QLatin1String(c.output)) << c.line;
        // A named file must not be taken for a stream. Rows whose output is "-" pass this check
        // either way.
        EXPECT_FALSE(parsed.Options->OutputIsStream && parsed.Options->Output != "-") << c.line;
    }

    // The same prefix is expected for the output folder, the brush files and the inputs of a
    // batch. "--a.jpg" needs none, as it doesn't start with a colon.
    const TParseResult batch = Parse(
        QStringLiteral("-e painting2 --output-dir :out --custom-brushes :b.png -- --a.jpg :c.jpg"));
    ASSERT_TRUE(batch.Options) << batch.Message.toStdString();
    EXPECT_EQ(batch.Options->OutputDir, QStringLiteral("./:out"));
    EXPECT_EQ(batch.Options->CustomBrushes, QStringList{"./:b.png"});
    EXPECT_EQ(batch.Options->Inputs, (QStringList{"--a.jpg", "./:c.jpg"}));

    EXPECT_EQ(Parse(QStringLiteral("-- a.jpg b.jpg --quiet")).Message,
              QStringLiteral("expected INPUT and OUTPUT"))
        << "an option after -- is a third file";
}

TEST(RenderOptions, QualityAndReportTakeTheirValues) {
    // 90 is the quality when none is given. The refused values below show that the range runs from
    // 1 to 100.
    EXPECT_EQ(Parse(QStringLiteral("a b.jpg")).Options->Quality, 90);
    EXPECT_EQ(Parse(QStringLiteral("--quality 75 a b.jpg")).Options->Quality, 75);
    EXPECT_TRUE(Parse(QStringLiteral("--report json a b.jpg")).Options->ReportJson);
    for (const char* wrong : {"--quality 0 a b", "--quality 101 a b", "--quality x a b",
                              "--report xml a b", "--report"})
        EXPECT_FALSE(Parse(QLatin1String(wrong)).Options) << wrong;
}

// The shell's conventions: a value after '=' or as the next word, short forms, options named
// whatever their form.
TEST(RenderOptions, ValuesFollowTheirOptionInEveryUsualForm) {
    // A short option's value may follow directly, as in -j4 and -epainting2, or be the next word.
    // Rows without -o or --output-dir expect an empty folder and 0 jobs, the values of a single
    // render; with a folder, both a.jpg and b.jpg are inputs.
    const struct {
        const char* line;
        EffectId effect;
        bool quiet;
        int jobs;
        const char* outputDir;
    } cases[] = {
        {"--effect=penink1 a.jpg b.jpg", PenAndInk1Effect.Id, false, 0, ""},
        {"--effect penink1 a.jpg b.jpg", PenAndInk1Effect.Id, false, 0, ""},
        {"-e pencil1 -q a.jpg b.jpg", PencilSketch1Effect.Id, true, 0, ""},
        {"-epainting2 a.jpg b.jpg", Painting2Effect.Id, false, 0, ""},
        {"-o out -j 3 a.jpg b.jpg", PencilSketch1Effect.Id, false, 3, "out"},
        {"--output-dir=out -j4 a.jpg", PencilSketch1Effect.Id, false, 4, "out"},
        {"--jobs=2 --quiet -o out a.jpg", PencilSketch1Effect.Id, true, 2, "out"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        ASSERT_TRUE(parsed.Options) << c.line << ": " << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Effect, c.effect) << c.line;
        EXPECT_EQ(parsed.Options->Quiet, c.quiet) << c.line;
        EXPECT_EQ(parsed.Options->Jobs, c.jobs) << c.line;
        EXPECT_EQ(parsed.Options->OutputDir, QLatin1String(c.outputDir)) << c.line;
    }
    // '=' splits once: the rest is the value, whatever it holds.
    const TParseResult pattern = Parse(QStringLiteral("--name={stem}=x a.jpg"));
    ASSERT_TRUE(pattern.Options) << pattern.Message.toStdString();
    EXPECT_EQ(pattern.Options->NamePattern, QStringLiteral("{stem}=x"));
}

TEST(RenderOptions, EveryMistakeIsNamedInOneLine) {
    // -q takes no value, so "-q4" is unknown as a whole, while -j4 is fine. An unknown long option
    // is named without its value, "--colour" and not "--colour=red". Rows that give no effect are
    // judged against the default, pencil1, which is why --brushes fails there. An empty value, as
    // in "--effect=", is still a value and is looked up like any other.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"-v a.jpg b.jpg", "unknown option '-v'"},
        {"-x", "unknown option '-x'"},
        {"-q4 a.jpg b.jpg", "unknown option '-q4'"},
        {"--verbose a.jpg b.jpg", "unknown option '--verbose'"},
        {"--colour=red a.jpg b.jpg", "unknown option '--colour'"},
        {"--quiet=yes a.jpg b.jpg", "--quiet takes no value"},
        {"--effect= a.jpg b.jpg", "unknown effect ''"},
        {"a.jpg b.gif", "b.gif: no picture format is known for this name; use .jpg, .png, "
                        ".webp or .tif"},
        {"--brushes watercolor a.jpg b.jpg", "--brushes does not apply to pencil1; it applies "
                                             "to painting2"},
        {"-e penink1 --p3 10 a.jpg b.jpg", "--p3 does not apply to penink1"},
        {"-e pencil2 --paint-over a.jpg b.jpg", "--paint-over does not apply to pencil2; it "
                                                "applies to painting1, painting2"},
        {"-e surface --p1 10 a.jpg b.jpg", "--p1 does not apply to surface"},
        {"-e pencil1 --custom-brushes x.png a.jpg b.jpg", "--custom-brushes does not apply"},
        {"--anchor 1,2 a.jpg b.jpg", "--anchor places the preview square"},
        {"--name {base} a.jpg", "--name: the name pattern has an unknown field {base}"},
        {"--name sketch a.jpg", "--name: the name pattern sketch has no {stem}"},
        {"--name /tmp/{stem} a.jpg", "--name: the name pattern /tmp/{stem} is an absolute"},
        {"--name {stem}} a.jpg", "--name: the name pattern {stem}} has a brace"},
        {"--name {stem} --preview a.jpg", "--preview renders one picture; it does not go with "
                                          "--name"},
        {"--save-params p.pmx -e surface", "--save-params: the surface drawing has no settings"},
        {"--completion fish", "--completion takes bash or zsh"},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        EXPECT_FALSE(parsed.Options) << c.line;
        // Message also carries text the user asked for, such as help; this flag is what tells a
        // mistake from it.
        EXPECT_FALSE(parsed.HelpRequested) << c.line;
        EXPECT_TRUE(parsed.Message.startsWith(QLatin1String(c.message)))
            << c.line << ": " << parsed.Message.toStdString();
        // Not even a final line break is allowed, unlike the version text, which ends with one.
        EXPECT_FALSE(parsed.Message.contains(QLatin1Char('\n'))) << c.line;
    }
}

// An option from a parameter file is the file's, not the user's: only what the command line
// names is held to the effect.
TEST(RenderOptions, OnlyTheOptionsGivenAreHeldToTheEffect) {
    // The second line puts --brushes before the effect it belongs to, and the default effect would
    // refuse it. So the check has to wait until the whole line is read and the final effect is
    // known.
    for (const char* line :
         {"-e painting2 --brushes watercolor --paint-over --p5 3 a.jpg b.jpg",
          "--brushes watercolor -e painting2 a.jpg b.jpg", "-e penink1 --p1 1 --p2 2 a.jpg b.jpg",
          "-e painting1 --paint-over a.jpg b.jpg"})
        EXPECT_TRUE(Parse(QLatin1String(line)).Options)
            << line << ": " << Parse(QLatin1String(line)).Message.toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("painting.pmx"));
    // The values are given in the order effect, sliders, brushes, blank canvas. Watercolor brushes
    // and painting over the picture would both be refused for pencil1 if typed on the command
    // line.
    SaveParameterFile({Painting2Effect.Id, {1, 2, 3, 4, 5}, TBrushSet::Watercolor, false}, file);
    // -e comes after --params and so replaces the file's painting2 with pencil1, while the file's
    // painting settings cause no error.
    const TParseResult parsed =
        ParseRenderOptions({QStringLiteral("--params"), file, QStringLiteral("-e"),
                            QStringLiteral("pencil1"), QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(parsed.Options) << parsed.Message.toStdString();
}

TEST(RenderOptions, MetadataIsKeptUnlessStripped) {
    // The stronger choice wins: in the fourth row --strip-location comes after --strip-metadata
    // and must not bring the remaining metadata back.
    const struct {
        const char* line;
        TMetadataChoice choice;
    } cases[] = {
        {"a.jpg b.jpg", TMetadataChoice::Keep},
        {"--strip-location a.jpg b.jpg", TMetadataChoice::NoLocation},
        {"--strip-metadata a.jpg b.jpg", TMetadataChoice::None},
        {"--strip-metadata --strip-location a.jpg b.jpg", TMetadataChoice::None},
        {"--strip-location -o out a.jpg", TMetadataChoice::NoLocation},
    };
    for (const auto& c : cases) {
        const TParseResult parsed = Parse(QLatin1String(c.line));
        ASSERT_TRUE(parsed.Options) << c.line << ": " << parsed.Message.toStdString();
        EXPECT_EQ(parsed.Options->Metadata, c.choice) << c.line;
    }
}

TEST(RenderOptions, ANamePatternMakesABatchBesideTheInputs) {
    // The pattern alone makes a batch, so both files are inputs and the output folder stays empty.
    // The pattern is stored as typed, with {stem} not yet replaced, and an input keeps its own
    // folder in its path.
    const TParseResult parsed = Parse(QStringLiteral("--name {stem}-sketch a.jpg photos/b.png"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_TRUE(parsed.Options->IsBatch());
    EXPECT_TRUE(parsed.Options->OutputDir.isEmpty());
    EXPECT_EQ(parsed.Options->Inputs, (QStringList{"a.jpg", "photos/b.png"}));
    EXPECT_EQ(parsed.Options->NamePattern, QStringLiteral("{stem}-sketch"));
}

TEST(RenderOptions, SaveParamsAloneRendersNothing) {
    // Input and output may be left out when there is a parameter file to save; Renders() then
    // tells the caller that there is no picture to make.
    TParseResult parsed = Parse(QStringLiteral("-e painting2 --p2 99 --save-params p.pmx"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_FALSE(parsed.Options->Renders());
    EXPECT_EQ(parsed.Options->SaveParams, QStringLiteral("p.pmx"));
    const std::optional<TParameterSet> set = ParameterSetOf(*parsed.Options);
    ASSERT_TRUE(set);
    // Only --p2 was given, so 99 replaces the default 152 and the other four sliders, the brushes
    // and the blank canvas are painting2's defaults. A saved set is therefore complete, not just
    // what the user typed.
    EXPECT_EQ(*set, (TParameterSet{
                        Painting2Effect.Id, {0, 99, 25, 64, 230}, TBrushSet::OilPainting, true}));

    // With files named as well, the same option no longer suppresses the render.
    parsed = Parse(QStringLiteral("--save-params p.pmx a.jpg b.jpg"));
    ASSERT_TRUE(parsed.Options) << parsed.Message.toStdString();
    EXPECT_TRUE(parsed.Options->Renders());
}

TEST(RenderOptions, ListEffectsNamesEachEffectWithItsTitle) {
    const TParseResult parsed = Parse(QStringLiteral("--list-effects"));
    ASSERT_TRUE(parsed.HelpRequested);
    const QStringList lines = parsed.Message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per effect plus a last one for the surface drawing, which Effects() doesn't hold.
    // ASSERT is needed because the loop below indexes the lines by effect.
    ASSERT_EQ(lines.size(), qsizetype(Effects().size()) + 1);
    for (std::size_t k = 0; k < Effects().size(); ++k) {
        // Splitting at runs of spaces makes the check independent of column padding. It relies on
        // short names without spaces and on titles with single spaces between words.
        const QStringList words = lines[qsizetype(k)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(words.first(), QLatin1String(Effects()[k].ShortName));
        EXPECT_EQ(words.mid(1).join(QLatin1Char(' ')), QLatin1String(Effects()[k].Title));
    }
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("surface ")));
}

TEST(RenderOptions, VersionIsPrintedAsHelpIs) {
    const TParseResult parsed = Parse(QStringLiteral("--version"));
    EXPECT_TRUE(parsed.HelpRequested);
    // The whole text is compared, line break included, so this line has to change with the
    // program's version.
    EXPECT_EQ(parsed.Message, QStringLiteral("pictomill-render 4.0.0\n"));
}

TEST(RenderOptions, HelpShowsTheUsage) {
    const TParseResult parsed = Parse(QStringLiteral("--help"));
    EXPECT_TRUE(parsed.HelpRequested);
    // Only the opening is fixed, so options can be added to the help without changing this test.
    EXPECT_TRUE(parsed.Message.startsWith(QLatin1String("usage: pictomill-render")));
}

} // namespace
} // namespace pictomill
