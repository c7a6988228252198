// SPDX-License-Identifier: Apache-2.0
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "session/parameter_file.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"

namespace pictomill {
namespace {

// Painting 2 with watercolour brushes, painting over the result, and sliders that are not whole
// numbers: single-precision values with long decimal expansions.
TParameterSet Moved() {
    TParameterSet set;
    set.Effect = Painting2Effect.Id;
    // The file format has to carry these values without loss. 64.0000076f is the first float above
    // 64, so a writer that kept six digits would turn it into 64 and the set would no longer
    // compare equal.
    set.Sliders = {double(3.14159f), 152, double(25.3f), double(64.0000076f), 231};
    // Both options differ from what the reader assumes when they are left out, so a writer or
    // reader that drops one is noticed.
    set.Brushes = TBrushSet::Watercolor;
    set.StartFromBlankCanvas = false;
    return set;
}

TEST(ParameterFile, ASetReadsBackExactly) {
    TParameterSet pencil;
    pencil.Effect = PencilSketch1Effect.Id;
    // Covers both ends of the range, 0 and 255, which are allowed values, and the last float below
    // 255, which must not be rounded up to it.
    pencil.Sliders = {0, 255, double(1e-3f), double(254.99998f), 12};
    for (const TParameterSet& set : {Moved(), pencil})
        EXPECT_EQ(ParseParameterFile(FormatParameterFile(set)), set);
}

TEST(ParameterFile, IsPlainTextWithTheEffectAndItsLabels) {
    // The third slider is the float nearest 25.3, which as a double is about 25.2999992. The text
    // must still say 25.3, so the writer has to choose digits by single precision. The line end in
    // each expected string rules out extra digits after the number.
    const QString text = QString::fromUtf8(FormatParameterFile(Moved()));
    for (const char* line :
         {"pictomill-parameters = 1\n", "effect = Painting 2\n", "# Number of brushstrokes\n",
          "parameter2 = 152\n", "parameter3 = 25.3\n", "brushes = watercolor\n",
          "start-from-blank-canvas = no\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in\n" << text.toStdString();
}

TEST(ParameterFile, AHandWrittenFileMayBeLooseInFormAndLeaveOutTheOptions) {
    // Mixes line endings, puts a blank line and a comment before the format line, changes the case
    // of keys, indents a line, leaves out the spaces around = and ends without a line break. The
    // effect goes by the short name penink1 instead of its title.
    const QByteArray text = "\r\n# my favourite\r\n  Pictomill-Parameters=1\r\nEFFECT = penink1\r\n"
                            "parameter1=128\nparameter2 = 100.5\nparameter3 = 0\n\n"
                            "parameter4 = 0\nparameter5 = 0";
    const TParameterSet set = ParseParameterFile(text);
    EXPECT_EQ(set.Effect, PenAndInk1Effect.Id);
    EXPECT_EQ(set.Sliders, (TSliderValues{128, 100.5, 0, 0, 0}));
    // The text sets neither option, so these two are the reader's defaults.
    EXPECT_EQ(set.Brushes, TBrushSet::OilPainting);
    EXPECT_TRUE(set.StartFromBlankCanvas);
}

// Each refusal says what is wrong, in words a user can act on.
TEST(ParameterFile, RefusesWhatItCannotTrust) {
    const QByteArray good = FormatParameterFile(Moved());
    // Changes a copy, so each case differs from the good file in one respect. If the text to
    // replace were not found, the copy would stay good and the loop below would report it as
    // accepted.
    auto replaced = [&good](const char* from, const char* to) {
        QByteArray text = good;
        return text.replace(from, to);
    };
    // The picture case passes its length, 8 signature bytes + 4 of length + 4 of type = 16,
    // because a plain C string would end at the first zero byte.
    const struct {
        const char* what;
        QByteArray text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a Pictomill parameter file"},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a Pictomill parameter"},
        {"another program's settings", "[General]\nzoom=1\n", "not a Pictomill parameter file"},
        {"a newer format", replaced("parameters = 1", "parameters = 2"), "format \"2\""},
        {"an unknown effect", replaced("Painting 2", "Charcoal 3"),
         "unknown effect \"Charcoal 3\""},
        {"no effect", replaced("effect = Painting 2\n", ""), "names no effect"},
        {"a missing slider", replaced("parameter4 =", "# parameter4 ="), "no parameter4"},
        {"a slider above 255", replaced("parameter5 = 231", "parameter5 = 256"), "0 to 255"},
        {"a negative slider", replaced("parameter5 = 231", "parameter5 = -1"), "0 to 255"},
        {"a word for a slider", replaced("parameter5 = 231", "parameter5 = high"), "\"high\""},
        {"trailing letters", replaced("parameter5 = 231", "parameter5 = 231x"), "0 to 255"},
        {"an unknown brush set", replaced("watercolor", "feathers"), "\"feathers\""},
        {"a bad yes or no", replaced("canvas = no", "canvas = maybe"), "yes or no"},
        {"a misspelt key", replaced("parameter1", "paramter1"), "unknown setting \"paramter1\""},
        {"a repeated key", good + "parameter1 = 3\n", "second time"},
        {"a line without =", good + "hello\n", "key = value"},
    };
    for (const auto& c : cases) {
        try {
            ParseParameterFile(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ParameterFileError& error) {
            EXPECT_TRUE(error.Reason().contains(QLatin1String(c.says)))
                << c.what << ": " << error.what();
        }
    }
}

TEST(ParameterFile, FilesAreNamedInErrorsAndAFailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("favourite.pmx"));
    SaveParameterFile(Moved(), file);
    EXPECT_EQ(LoadParameterFile(file), Moved());

    const QString missing = dir.filePath(QStringLiteral("missing.pmx"));
    try {
        LoadParameterFile(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const ParameterFileError& error) {
        // The path stands in front of the reason in what(), which lets a message shown on its own
        // tell which file it is about.
        EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(missing)) << error.what();
    }

    const QString big = dir.filePath(QStringLiteral("big.pmx"));
    QFile out(big);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The # signs follow the last line break of a complete set and so form a single comment line.
    // Only the length of the file is out of the ordinary.
    out.write(FormatParameterFile(Moved()) + QByteArray(100'000, '#'));
    out.close();
    EXPECT_THROW(LoadParameterFile(big), ParameterFileError);

    EXPECT_THROW(SaveParameterFile(Moved(), dir.filePath(QStringLiteral("no/such/dir/a.pmx"))),
                 ParameterFileError);
    // Also shows that the failed load did not create missing.pmx and that no visible temporary
    // file stays behind. entryList sorts by name, hence big before favourite.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("big.pmx"), QStringLiteral("favourite.pmx")}));
}

} // namespace
} // namespace pictomill
