// SPDX-License-Identifier: Apache-2.0
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/picture_file.h"
#include "session/batch_output.h"
#include "session/output_name.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

// Pins how batch results are named and how they reach the disk. The naming tests run tables of
// cases through the path, pattern and format functions and create none of the pictures they name.
// The writing test works in a temporary folder and takes a plain SavePicture of the same bitmap as
// its reference, so results are compared byte for byte.
TEST(BatchOutput, NamesTheResultAfterThePictureWithoutItsLastExtension) {
    const struct {
        const char* input;
        TOutputFormat format;
        const char* output;
    } cases[] = {
        {"/photos/a.jpg", TOutputFormat::Jpeg, "/out/a.jpg"},
        {"/photos/b.png", TOutputFormat::Jpeg, "/out/b.jpg"},
        {"/photos/IMG.2.jpeg", TOutputFormat::Png, "/out/IMG.2.png"},
        {"/photos/no extension", TOutputFormat::Png, "/out/no extension.png"},
        {"relative/c.TIF", TOutputFormat::Jpeg, "/out/c.jpg"},
        {"/photos/d.jpg", TOutputFormat::Webp, "/out/d.webp"},
        {"/photos/e.jpg", TOutputFormat::Tiff, "/out/e.tif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchOutputPath(QStringLiteral("/out"), QLatin1String(c.input), c.format),
                  QLatin1String(c.output))
            << c.input;
}

TEST(BatchOutput, APatternNamesTheResultFromTheStemTheEffectAndTheExtension) {
    const struct {
        const char* pattern;
        const char* input;
        TOutputFormat format;
        const char* name;
    } cases[] = {
        {DefaultOutputNamePattern, "/photos/IMG.2.jpeg", TOutputFormat::Png, "IMG.2.png"},
        {"{stem}-sketch", "/photos/a.jpg", TOutputFormat::Jpeg, "a-sketch.jpg"},
        {"{effect}/{stem}", "b.png", TOutputFormat::Webp, "penink1/b.webp"},
        {"{stem}.{effect}.{ext}", "c.tif", TOutputFormat::Tiff, "c.penink1.tif"},
        {"{ext}-{stem}", "d.jpg", TOutputFormat::Png, "png-d"}, // {ext} given: nothing added
        {"../drawn/{stem}", "e.jpg", TOutputFormat::Jpeg, "../drawn/e.jpg"},
        {"{stem}", "/photos/{ext}.jpg", TOutputFormat::Jpeg, "{ext}.jpg"}, // a stem stays as it is
    };
    // The check and the naming must agree: a pattern that yields a name here is also one the check
    // has no complaint about.
    for (const auto& c : cases) {
        EXPECT_FALSE(OutputNamePatternProblem(QLatin1String(c.pattern))) << c.pattern;
        EXPECT_EQ(OutputNameByPattern(QLatin1String(c.pattern), QLatin1String(c.input),
                                      QStringLiteral("penink1"), c.format),
                  QLatin1String(c.name))
            << c.pattern;
    }
    // Refused are patterns without {stem}, which would give all pictures of a batch one name,
    // absolute paths, a trailing slash with no file name after it, an unclosed brace, and
    // placeholders that are unknown or in the wrong case.
    for (const char* wrong :
         {"", "sketch", "{effect}", "/abs/{stem}", "{stem}/", "{stem", "{Stem}", "{stem}{size}"})
        EXPECT_TRUE(OutputNamePatternProblem(QLatin1String(wrong))) << wrong;
}

// Case does not matter and both spellings of an extension count, but an unknown or empty name
// gives nullopt and not some default format.
TEST(BatchOutput, EachFormatIsKnownByItsExtensionAndItsEncodersName) {
    const struct {
        const char* name;
        std::optional<TOutputFormat> format;
    } cases[] = {
        {"jpg", TOutputFormat::Jpeg}, {"JPEG", TOutputFormat::Jpeg},
        {"png", TOutputFormat::Png},  {"webp", TOutputFormat::Webp},
        {"tif", TOutputFormat::Tiff}, {"Tiff", TOutputFormat::Tiff},
        {"gif", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputFormatNamed(QLatin1String(c.name)), c.format) << c.name;
    // The encoder's name is what a file of the format's extension is written as.
    for (TOutputFormat format :
         {TOutputFormat::Jpeg, TOutputFormat::Png, TOutputFormat::Webp, TOutputFormat::Tiff})
        EXPECT_EQ(EncoderFormat(format),
                  WriteFormatFor(QStringLiteral("x.") + OutputSuffix(format)));
}

TEST(BatchOutput, WritesWhatASaveWritesAndReplacesOnlyWhenAllowed) {
    QTemporaryDir dir;
    const TBitmap picture = testing::MakeGradient(40, 30);
    const QString saved = dir.filePath(QStringLiteral("saved.png"));
    const QString target = dir.filePath(QStringLiteral("target.png"));
    SavePicture(picture, saved);
    // A file that cannot be opened reads as empty, so a missing target shows up as a mismatch with
    // the saved picture.
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    EXPECT_EQ(WritePictureAtomically(picture, target, false), TWriteResult::Written);
    EXPECT_EQ(bytes(target), bytes(saved));

    QFile mine(target);
    // WriteOnly truncates the file, so the target now holds just these four bytes and any later
    // change to it is visible.
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    EXPECT_EQ(WritePictureAtomically(picture, target, false), TWriteResult::Exists);
    EXPECT_EQ(bytes(target), QByteArray("mine"));
    EXPECT_EQ(WritePictureAtomically(picture, target, true), TWriteResult::Written);
    EXPECT_EQ(bytes(target), bytes(saved));
    // The two are saved.png and target.png. Hidden files are listed too, so a temporary file with
    // a leading dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file is left behind";

    try {
        // A target that exists is an ordinary result, but one that cannot be written is an
        // exception, and it carries the path as the caller gave it.
        WritePictureAtomically(picture, dir.filePath(QStringLiteral("no/such/folder/x.png")),
                               false);
        ADD_FAILURE() << "a folder that does not exist cannot be written to";
    } catch (const PictureFileError& error) {
        EXPECT_EQ(error.File(), dir.filePath(QStringLiteral("no/such/folder/x.png")));
    }
}

} // namespace
} // namespace pictomill
