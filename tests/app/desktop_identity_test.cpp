// SPDX-License-Identifier: Apache-2.0
// The window's introduction to the desktop: the desktop entry's name, and an icon that serves
// each size from the picture drawn for it (the small ones are a simpler drawing, not the large
// one scaled down).

#include <QApplication>
#include <QIcon>
#include <QTest>

#include "app/startup/desktop_identity.h"
#include "support/window_test_main.h"

using namespace pictomill;

class DesktopIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesktopIdentity(); }

    void namesTheDesktopEntry() {
        QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(DesktopAppId()));
        QVERIFY(QString::fromLatin1(DesktopAppId()).count(QLatin1Char('.')) >= 2);
    }

    void eachSizeIsItsOwnPicture_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }
    void eachSizeIsItsOwnPicture() {
        QFETCH(int, size);
        const QImage drawn(QStringLiteral(":/pictomill/app_icon/%1.png").arg(size));
        QCOMPARE(drawn.size(), QSize(size, size));
        const QImage served = QApplication::windowIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(served.convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(DesktopIdentityTest)

#include "desktop_identity_test.moc"
