// SPDX-License-Identifier: Apache-2.0
// Printing the drawing: where it lands on the page, and a real print to a PDF file, read back
// with poppler's pdftoppm where it is installed and from the PDF's own objects otherwise.

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/picture_printing.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

// A solid fill of QColor(40, 60, 200) has a qGray of (40 x 11 + 60 x 16 + 200 x 5) / 32 = 75, well
// under the limit of 200 in InkedRect, so the whole picture counts as ink against white paper.
TBitmap Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 200));
    return TBitmap(image);
}

// The bounding box of the pixels that are not near white.
QRect InkedRect(const QImage& page) {
    // Starts as a null rectangle, which |= replaces by the first inked pixel. A blank page leaves
    // it null, with width and height 0; the ratio computed from it is then NaN and fails its
    // comparison.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The placement arithmetic is tested on its own through PrintedRect, with plain numbers and no
// printer. The PDF test then runs the real path: Picture makes the drawing, PrintToPdf prints it,
// and the file is read back from disk.
class PrintingTest : public QObject {
    Q_OBJECT

private:
    // Shared by the rows of the PDF test: a later print.pdf and page-1.png replace the earlier
    // ones. The directory goes with the test object.
    QTemporaryDir dir_;

    // Returns the path, not the printer: the local QPrinter is destroyed on return, so the caller
    // reads a finished file. Format, page size and orientation are set before PrintPicture because
    // they must be in place when painting starts.
    QString PrintToPdf(const TBitmap& picture, TPrintPlacement placement,
                       QPageLayout::Orientation orientation) {
        const QString file = dir_.filePath(QStringLiteral("print.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        PrintPicture(printer, picture, placement);
        return file;
    }

private slots:
    // The wide row is scaled by the smaller of 2000 / 3000 and 1000 / 1000, so its height becomes
    // 666.67 and the 333.33 left over is split into 166.67 above and below.
    void thePictureIsCentredFittedOrAt300Dpi_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<int>("placement");
        QTest::addColumn<QRectF>("expected");
        // A 2000 x 1000 area at 600 units to the inch.
        QTest::newRow("wide, fitted") << QSizeF(3000, 1000) << int(TPrintPlacement::FitToPage)
                                      << QRectF(0, 166.6667, 2000, 666.6667);
        // Height limits here: the scale is min(2000 / 500, 1000 / 1000) = 1, and x is (2000 - 500)
        // / 2 = 750.
        QTest::newRow("tall, fitted")
            << QSizeF(500, 1000) << int(TPrintPlacement::FitToPage) << QRectF(750, 0, 500, 1000);
        // 300 pixels at 300 dpi are one inch, or 600 units; 150 pixels are 300 units. Centring
        // gives x = (2000 - 600) / 2 = 700 and y = (1000 - 300) / 2 = 350.
        QTest::newRow("300 dpi") << QSizeF(300, 150) << int(TPrintPlacement::At300Dpi)
                                 << QRectF(700, 350, 600, 300);
        // At300Dpi does not shrink to fit: 1500 pixels are 5 inches, or 3000 units, so the picture
        // stays centred and overhangs by 500 units on the left and on the right.
        QTest::newRow("300 dpi, larger than the page")
            << QSizeF(1500, 300) << int(TPrintPlacement::At300Dpi) << QRectF(-500, 200, 3000, 600);
    }
    void thePictureIsCentredFittedOrAt300Dpi() {
        QFETCH(QSizeF, picture);
        QFETCH(int, placement);
        QFETCH(QRectF, expected);
        const QRectF rect =
            PrintedRect(picture, QRectF(0, 0, 2000, 1000), 600, TPrintPlacement(placement));
        // The expected thirds are rounded to four decimals, hence a tolerance and not an exact
        // comparison.
        QVERIFY2(std::abs(rect.x() - expected.x()) < 0.01 &&
                     std::abs(rect.y() - expected.y()) < 0.01 &&
                     std::abs(rect.width() - expected.width()) < 0.01 &&
                     std::abs(rect.height() - expected.height()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())));
    }

    // One page, showing a picture of the drawing's proportions.
    void printingToPdfGivesOnePageWithThePicture_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation");
        // Both drawings are narrower in proportion than their page (936 / 811 = 1.15 against about
        // 1.41 for A4 landscape), so height is the side that fills up.
        QTest::newRow("landscape drawing") << QSize(936, 811) << int(QPageLayout::Landscape);
        QTest::newRow("portrait drawing") << QSize(300, 700) << int(QPageLayout::Portrait);
    }
    void printingToPdfGivesOnePageWithThePicture() {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        const QString pdf =
            PrintToPdf(Picture(size.width(), size.height()), TPrintPlacement::FitToPage,
                       QPageLayout::Orientation(orientation));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // With pdftoppm the rendered page is judged and the test returns early; the checks on the
        // PDF's objects further down run only without it.
        if (!pdftoppm.isEmpty()) {
            const QString prefix = dir_.filePath(QStringLiteral("page"));
            // 30 dpi makes A4 about 351 x 248 pixels. One pixel more or less at an edge then
            // shifts the ratio by roughly 0.005, well within the 0.05 allowed below.
            QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("30"),
                                                  QStringLiteral("-png"), pdf, prefix}),
                     0);
            QVERIFY(QFile::exists(prefix + QStringLiteral("-1.png")));
            QVERIFY(!QFile::exists(prefix + QStringLiteral("-2.png"))); // one page only
            const QImage page(prefix + QStringLiteral("-1.png"));
            QCOMPARE(page.width() > page.height(), orientation == int(QPageLayout::Landscape));
            const QRect inked = InkedRect(page);
            const double ratio = double(inked.width()) / inked.height();
            QVERIFY2(std::abs(ratio - double(size.width()) / size.height()) < 0.05,
                     qPrintable(QString::number(ratio)));
            // Either side is enough, since a fitted picture fills the page in one direction and
            // leaves a margin in the other unless the proportions agree.
            QVERIFY(inked.width() > page.width() * 0.8 || inked.height() > page.height() * 0.8);
            return;
        }
        // Without poppler: the PDF's objects say the same, less directly.
        const auto count = [&bytes](const char* pattern) {
            return bytes.count(QByteArray(pattern));
        };
        // The character after the name matters: a plain "/Type /Page" would also match the "/Type
        // /Pages" node of the page tree.
        QCOMPARE(count("/Type /Page\n") + count("/Type /Page ") + count("/Type /Page/"), 1);
        // The dictionary's entries may stand on separate lines, so the dot has to match line
        // breaks too; the lazy .*? stops at the nearest Width and Height.
        const QRegularExpression image(
            QStringLiteral("/Subtype /Image.*?/Width (\\d+).*?/Height (\\d+)"),
            QRegularExpression::DotMatchesEverythingOption);
        // Latin-1 turns each byte into one character, so the binary streams in the file cannot
        // upset the conversion.
        const auto match = image.match(QString::fromLatin1(bytes));
        QVERIFY(match.hasMatch());
        // The embedded image keeps the drawing's own pixel size, which shows that fitting scales
        // it on the page without resampling it.
        QCOMPARE(match.captured(1).toInt(), size.width());
        QCOMPARE(match.captured(2).toInt(), size.height());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(PrintingTest)

#include "printing_test.moc"
