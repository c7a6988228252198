// SPDX-License-Identifier: Apache-2.0
// The CPU sphere: its light, the way its texture faces the camera and turns, and the layer's
// projective map agreeing with the camera's projection.

#include <QTest>
#include <cmath>

#include "support/window_test_main.h"
#include "widgets/sphere_renderer.h"

using namespace pictomill;

namespace {

constexpr int Side = 200;

// A sphere of radius 5 at the origin, seen on its axis from 20 units away, in a 200 x 200 frame.
TSphereScene PlainScene() {
    TSphereScene scene;
    scene.Camera.Eye = {0, 0, -20};
    scene.Camera.AngleOfView = 45;
    scene.Camera.Viewport = QSizeF(Side, Side);
    scene.Radius = 5;
    return scene;
}

QImage Frame() {
    QImage frame(Side, Side, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    return frame;
}

// The mean grey of the frame's middle row, on the left or the right of the middle column.
double MeanGrey(const QImage& frame, bool right) {
    double sum = 0;
    int n = 0;
    for (int x = right ? Side / 2 + 1 : 0; x < (right ? Side : Side / 2 - 1); ++x, ++n)
        sum += qGray(frame.pixel(x, Side / 2));
    return sum / n;
}

} // namespace

class SphereRendererTest : public QObject {
    Q_OBJECT

private slots:
    void theLayerMapAgreesWithTheProjection_data() {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<QPointF>("pixel");
        QTest::newRow("leaning back, its centre") << 345.0 << QPointF(2000, 2000);
        QTest::newRow("leaning back, low right") << 345.0 << QPointF(2218, 2370);
        QTest::newRow("leaning forward, high left") << 30.0 << QPointF(1600, 1500);
    }
    void theLayerMapAgreesWithTheProjection() {
        QFETCH(double, tilt);
        QFETCH(QPointF, pixel);
        TCamera3D camera;
        camera.Eye = {0.5, -1, -20};
        camera.Viewport = QSizeF(435, 496);
        const TVec3 centre{1, -2, 3};
        const QPointF mapped = camera.LayerToViewport(centre, 80, tilt, 50).map(pixel);
        const TVec3 onLayer{pixel.x() / 50 - 40, pixel.y() / 50 - 40, 0};
        const QPointF projected = camera.Project(RotateX(onLayer, tilt) + centre);
        QVERIFY2(std::hypot(mapped.x() - projected.x(), mapped.y() - projected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                .arg(mapped.x())
                                .arg(mapped.y())
                                .arg(projected.x())
                                .arg(projected.y())));
    }

    // A white sphere is brighter on the side the light comes from.
    void theLitSideIsTheBrighter_data() {
        QTest::addColumn<double>("towardsX");
        QTest::addColumn<bool>("rightBrighter");
        QTest::newRow("light travelling left") << -1.0 << true;
        QTest::newRow("light travelling right") << 1.0 << false;
    }
    void theLitSideIsTheBrighter() {
        QFETCH(double, towardsX);
        QFETCH(bool, rightBrighter);
        TSphereScene scene = PlainScene();
        scene.LightDirection = TVec3{towardsX, 0, 0.3}.Normalised();
        scene.Specular = 0;
        TSphereRenderer sphere;
        sphere.SetScene(scene, QSize(Side, Side), 1);
        QImage white(32, 16, QImage::Format_RGB32);
        white.fill(Qt::white);
        sphere.SetTexture(white);
        QImage frame = Frame();
        sphere.Render(frame, 0);
        QCOMPARE(MeanGrey(frame, true) > MeanGrey(frame, false) + 40, rightBrighter);
        QCOMPARE(MeanGrey(frame, false) > MeanGrey(frame, true) + 40, !rightBrighter);
    }

    // A white band down the texture's middle column faces the camera at spin 0; a growing spin
    // carries the sphere's front to the left.
    void theTextureFacesTheCameraAndTurnsLeft_data() {
        QTest::addColumn<double>("spin");
        QTest::addColumn<int>("side"); // -1 left of the middle, 0 on it, 1 right of it
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("30") << 30.0 << -1;
        QTest::newRow("330") << 330.0 << 1;
        QTest::newRow("720") << 720.0 << 0;
    }
    void theTextureFacesTheCameraAndTurnsLeft() {
        QFETCH(double, spin);
        QFETCH(int, side);
        TSphereScene scene = PlainScene();
        scene.Ambient = 1;
        scene.Diffuse = 0;
        scene.Specular = 0;
        TSphereRenderer sphere;
        sphere.SetScene(scene, QSize(Side, Side), 1);
        QImage band(64, 32, QImage::Format_RGB32);
        band.fill(Qt::black);
        for (int y = 0; y < 32; ++y)
            for (int x = 30; x < 34; ++x)
                band.setPixel(x, y, 0xFFFFFFFF);
        sphere.SetTexture(band);
        QImage frame = Frame();
        sphere.Render(frame, spin);
        double sum = 0, weight = 0;
        for (int x = 0; x < Side; ++x) {
            const int grey = qGray(frame.pixel(x, Side / 2));
            sum += x * grey;
            weight += grey;
        }
        QVERIFY(weight > 0);
        const double at = sum / weight - Side / 2.0;
        if (side == 0)
            QVERIFY2(std::abs(at) < 1, qPrintable(QString::number(at)));
        else
            QVERIFY2(at * side > 10, qPrintable(QString::number(at)));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(SphereRendererTest)

#include "sphere_renderer_test.moc"
