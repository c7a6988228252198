// SPDX-License-Identifier: Apache-2.0
// File names as bytes: a name that is not UTF-8 survives the trip through a QString, reaches
// its own file, and shows escaped in a message.

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "raster/file_name.h"
#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

TEST(FileName, EveryNameComesBackAsItsOwnBytes) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString printed;
    } cases[] = {
        {"plain", "photo.jpg", QStringLiteral("photo.jpg")},
        {"UTF-8", "caf\xC3\xA9 \xE2\x98\x95.jpg", QStringLiteral("café ☕.jpg")},
        {"beyond the first plane", "\xF0\x9F\x93\xB7.png", QStringLiteral("📷.png")},
        {"Latin-1", "caf\xE9.jpg", QStringLiteral("caf\\xe9.jpg")},
        {"a sequence cut short", "a\xE2\x98.jpg", QStringLiteral("a\\xe2\\x98.jpg")},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         QStringLiteral("a\\xc0\\xafb")},
        {"an encoded surrogate", "\xED\xB3\xA9", QStringLiteral("\\xed\\xb3\\xa9")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("\\xf4\\x90\\x80\\x80")},
        {"a lone continuation byte", "\x80x\xFF", QStringLiteral("\\x80x\\xff")},
    };
    for (const auto& c : cases) {
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(FileNameBytes(name), c.bytes) << c.what;
        EXPECT_EQ(PrintableText(name), c.printed) << c.what;
        // Valid UTF-8 is the very text Qt gives, so that every ordinary name is as before.
        EXPECT_EQ(HasUndecodableBytes(name), QString::fromUtf8(c.bytes).toUtf8() != c.bytes)
            << c.what;
    }
    // A surrogate pair whose second half lies in the escapes' range is a character, not a byte.
    const QString pair = QString::fromUcs4(U"\U00010080");
    EXPECT_FALSE(HasUndecodableBytes(pair));
    EXPECT_EQ(FileNameBytes(pair), pair.toUtf8());
}

TEST(FileName, ANameThatIsNotUtf8IsReadAndWrittenAsItsOwnFile) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString name = FileNameFromBytes(folder + "/caf\xE9.png");
    // Qt's own reading of the name is another name: U+FFFD where the byte was.
    EXPECT_NE(QFile::encodeName(QFile::decodeName(FileNameBytes(name))), FileNameBytes(name));
    const TBitmap picture = testing::MakeGradient(20, 10);
    SavePicture(picture, name);
    EXPECT_EQ(::access((folder + "/caf\xE9.png").constData(), F_OK), 0);
    EXPECT_TRUE(FileNameExists(name));
    EXPECT_FALSE(FileNameIsFolder(name));
    EXPECT_TRUE(testing::SameBitmap(LoadPicture(name), picture));
    try {
        LoadPicture(FileNameFromBytes(folder + "/caf\xE9-missing.png"));
        ADD_FAILURE() << "read";
    } catch (const PictureFileError& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  dir.path() + QStringLiteral("/caf\\xe9-missing.png: there is no such file"));
    }
}

// A name made absolute keeps its bytes (the window takes the picture named on its command line
// so), and the file it names is still the one read, from a relative name as from an opened one.
TEST(FileName, ANameMadeAbsoluteKeepsItsBytes) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const TBitmap picture = testing::MakeGradient(12, 8);
    SavePicture(picture, FileNameFromBytes(folder + "/caf\xE9.png"));
    char* was = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QString absolute = AbsoluteFileName(FileNameFromBytes("./sub/../caf\xE9.png"));
    ASSERT_EQ(::chdir(was), 0);
    std::free(was);
    EXPECT_EQ(FileNameBytes(absolute), folder + "/caf\xE9.png");
    EXPECT_TRUE(testing::SameBitmap(LoadPicture(absolute), picture));
    EXPECT_EQ(FileNameBytes(AbsoluteFileName(FileNameFromBytes("/a//b/./\xFF"))), "/a/b/\xFF");
}

} // namespace
} // namespace pictomill
