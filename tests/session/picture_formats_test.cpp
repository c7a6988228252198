// SPDX-License-Identifier: Apache-2.0
// The table of picture formats against the codecs that read and write them, and against the
// desktop's lists of the pictures the program opens.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/picture_file.h"
#include "session/picture_formats.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

// Holds the table of picture formats to three outside witnesses: the codecs, which must read and
// write what each row promises; the fixed lists, messages and dialog filters derived from the
// rows; and the packaging texts, which must offer the same media types. The tests walk the table
// itself where they can, so a new row is checked without a new case. Lists written out by hand,
// and the packaging files, have to be changed along with the table.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadText(const QString& path) {
    QFile file(path);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // here and the caller goes on with empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The build has to define PICTOMILL_PACKAGING_DIR as a string literal, since QStringLiteral takes
// nothing else.
const QString PackagingDir = QStringLiteral(PICTOMILL_PACKAGING_DIR);

TEST(PictureFormats, EveryRowIsReadAndWrittenByTheCodecItNames) {
    const QList<QByteArray> readers = ReadableCodecs();
    for (const TPictureFormat& format : PictureFormats()) {
        const std::string title = format.Title.toStdString();
        EXPECT_TRUE(readers.contains(format.Codec)) << title << ": no reader";
        for (const QString& extension : format.Extensions) {
            const QString name = QStringLiteral("Photo.") + extension.toUpper();
            // Compares addresses, not contents: the lookup must return the row of the very table
            // being walked. The upper-case extension, such as Photo.JPG, shows that case does not
            // matter.
            EXPECT_EQ(FormatOfFile(name), &format) << name.toStdString();
            if (format.Writable) {
                EXPECT_EQ(WriteFormatFor(name), format.Codec) << name.toStdString();
            }
        }
        // The rule runs one way: a row with an Output must be writable, but a writable row may do
        // without an Output.
        if (format.Output) {
            EXPECT_TRUE(format.Writable) << title;
            EXPECT_EQ(&FormatOf(*format.Output), &format) << title;
            EXPECT_EQ(OutputFormatNamed(format.Title), format.Output) << title;
            EXPECT_TRUE(format.Metadata.Exif && format.Metadata.Xmp) << title;
        }
    }
}

// What the table says of a format's quality and density is what a save of it does.
TEST(PictureFormats, QualityAndResolutionAreWhatASaveWrites) {
    QTemporaryDir dir;
    // A gradient has detail to lose, so a lossy codec gives different bytes at quality 10 and 100.
    // A flat picture might not.
    const TBitmap picture = testing::MakeGradient(64, 48);
    for (const TPictureFormat& format : PictureFormats()) {
        if (!format.Writable)
            continue;
        const std::string title = format.Title.toStdString();
        const QString name = dir.filePath(QStringLiteral("a.") + format.Extensions.front());
        SavePicture(picture, name, TSaveSettings{10, {}});
        // Has to be read now, because the next save overwrites the same file.
        const QByteArray rough = ReadAll(name);
        SavePicture(picture, name, TSaveSettings{100, {}});
        // Works in both directions: a format with a quality must react to it, and one without must
        // give the same bytes twice.
        EXPECT_EQ(rough != ReadAll(name), format.Quality.has_value()) << title;
        const QImage saved(name);
        // A null image reports 0 dots per metre and would pass for a format without a stamp, so
        // the test stops here instead.
        ASSERT_FALSE(saved.isNull()) << title;
        // 300 dots per inch are 300 / 0.0254 = 11811 dots per metre, rounded.
        EXPECT_EQ(saved.dotsPerMeterX() == 11811, format.ResolutionStamp) << title;
    }
}

TEST(PictureFormats, ListsMessagesAndFiltersComeFromTheTable) {
    // Saving offers one spelling for each format, tif but not tiff, while opening lists them all.
    // bmp is missing here although a.bmp has a written format below: what is offered for saving is
    // narrower than what can be written.
    EXPECT_EQ(WritableExtensions(), (QStringList{"jpg", "png", "webp", "tif"}));
    EXPECT_EQ(ReadableExtensions(), (QStringList{"jpg", "jpeg", "png", "webp", "tif", "tiff", "bmp",
                                                 "heic", "heif", "hif", "avif"}));
    EXPECT_EQ(ReadableFormatTitlesText(),
              QStringLiteral("JPEG, PNG, WebP, TIFF, BMP, HEIC, HEIF or AVIF"));
    EXPECT_EQ(UnknownOutputFormatReason(),
              QStringLiteral("no picture format is known for this name; use .jpg, .png, .webp "
                             "or .tif"));
    EXPECT_EQ(OpenDialogFilter(),
              QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.tif *.tiff *.bmp *.heic *.heif "
                             "*.hif *.avif)"));
    EXPECT_EQ(SaveDialogFilter(), QStringLiteral("Images (*.jpg *.png *.webp *.tif)"));

    struct Case {
        const char* name;
        bool readable;
        bool written;
    };
    // The last suffix decides: a dot in a folder name does no harm, a.jpg.txt is no picture, and a
    // bare jpg without a dot has no suffix at all.
    for (const Case& c : std::initializer_list<Case>{{"a.jpg", true, true},
                                                     {"dir.x/A.TIFF", true, true},
                                                     {"a.webp", true, true},
                                                     {"a.bmp", true, true},
                                                     {"IMG_0001.HEIC", true, false},
                                                     {"a.hif", true, false},
                                                     {"a.avif", true, false},
                                                     {"a.gif", false, false},
                                                     {"jpg", false, false},
                                                     {"a.jpg.txt", false, false},
                                                     {"a", false, false}}) {
        EXPECT_EQ(IsReadablePictureName(QLatin1String(c.name)), c.readable) << c.name;
        EXPECT_EQ(WrittenFormatOfFile(QLatin1String(c.name)) != nullptr, c.written) << c.name;
    }
}

// The desktop offers the program for the pictures it opens: the desktop entry's MimeType and
// the AppStream metadata's media types are the table's.
TEST(PictureFormats, TheDesktopEntryAndTheMetadataOfferEveryReadableFormat) {
    const QString entry = ReadText(PackagingDir + QStringLiteral("/pictomill.desktop.in"));
    // The multiline option lets ^ and $ match at each line of the entry. The closing semicolon
    // stays outside the capture, so that "a;b;" splits into two types and not into two and an
    // empty one.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MimeType=(.*);$"), QRegularExpression::MultilineOption)
            .match(entry);
    ASSERT_TRUE(line.hasMatch());
    EXPECT_EQ(line.captured(1).split(QLatin1Char(';')), ReadableMimeTypes());

    const QString metainfo = ReadText(PackagingDir + QStringLiteral("/pictomill.metainfo.xml.in"));
    QStringList mediaTypes;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<mediatype>([^<]*)</mediatype>")).globalMatch(metainfo))
        mediaTypes << match.captured(1);
    // Lists are compared in order, so the media types must also stand in the table's order.
    EXPECT_EQ(mediaTypes, ReadableMimeTypes());
}

} // namespace
} // namespace pictomill
