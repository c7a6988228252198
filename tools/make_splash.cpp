// SPDX-License-Identifier: Apache-2.0
// Makes the splash window's pictures in resources/:
//   splash_background.png    400 x 400  the card behind everything: warm paper with a faint
//                                       tooth, a watercolour wash behind the title, a pencil rule
//                                       round the edge, rounded corners left transparent;
//   splash_title.png         280 x 280  the title artwork: a windmill in pen and ink over
//                                       watercolour washes, and the word "Pictomill" with a
//                                       brush stroke under it, on a transparent ground. The
//                                       lowest 40 rows stay empty: the version text runs there;
//   splash_title_shadow.png  280 x 280  the title's soft shadow: its shape, blurred and dark.
//
// Everything is drawn at twice the size and halved, so the pen lines come out smooth. The
// wordmark is set in DejaVu Serif Bold Italic (Debian's fonts-dejavu-extra).
//
// Usage: make_splash OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Oversample = 2;
constexpr double Pi = 3.14159265358979323846;

std::mt19937 Rng(1969);

double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(Rng);
}

QImage Canvas(int side) {
    QImage image(side * Oversample, side * Oversample, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Halved(const QImage& image) {
    return image.scaled(image.width() / Oversample, image.height() / Oversample,
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A pen line as a hand draws it: a few passes, each a little off the true line and bowed, so
// the ink is darker where they cross.
void SketchLine(QPainter& p, QPointF a, QPointF b, double width, QColor ink, int passes = 2) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF normal = length > 0 ? QPointF(-d.y(), d.x()) / length : QPointF();
    for (int k = 0; k < passes; ++k) {
        const double wobble = Uniform(-0.012, 0.012) * length;
        const QPointF a1 = a + QPointF(Uniform(-1.2, 1.2), Uniform(-1.2, 1.2));
        const QPointF b1 = b + QPointF(Uniform(-1.2, 1.2), Uniform(-1.2, 1.2));
        QPainterPath path(a1);
        path.quadTo((a1 + b1) / 2 + normal * wobble, b1);
        QColor c = ink;
        c.setAlphaF(ink.alphaF() * (k == 0 ? 0.9 : 0.45));
        p.strokePath(path, QPen(c, width * (k == 0 ? 1.0 : 0.7), Qt::SolidLine, Qt::RoundCap));
    }
}

// A wash of watercolour filling a shape: uneven, darker at its rim where the pigment dried.
void Wash(QPainter& p, const QPainterPath& shape, QColor colour) {
    p.save();
    p.setClipPath(shape);
    const QRectF box = shape.boundingRect();
    for (int k = 0; k < 22; ++k) {
        const QPointF c(Uniform(box.left(), box.right()), Uniform(box.top(), box.bottom()));
        const double r = Uniform(0.25, 0.6) * std::max(box.width(), box.height());
        QRadialGradient blot(c, r);
        QColor inner = colour;
        inner.setAlphaF(colour.alphaF() * Uniform(0.10, 0.22));
        QColor outer = inner;
        outer.setAlpha(0);
        blot.setColorAt(0, inner);
        blot.setColorAt(1, outer);
        p.fillRect(box, blot);
    }
    p.restore();
    QColor rim = colour;
    rim.setAlphaF(colour.alphaF() * 0.45);
    p.strokePath(shape, QPen(rim, 2.2 * Oversample, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Parallel hatching inside a shape, at an angle in degrees, spacing in canvas pixels.
void Hatch(QPainter& p, const QPainterPath& shape, double angle, double spacing, QColor ink) {
    p.save();
    p.setClipPath(shape);
    const QRectF box = shape.boundingRect().adjusted(-40, -40, 40, 40);
    const double a = angle * Pi / 180;
    const QPointF along(std::cos(a), std::sin(a));
    const QPointF across(-along.y(), along.x());
    const QPointF centre = box.center();
    const double reach = std::hypot(box.width(), box.height()) / 2;
    for (double t = -reach; t <= reach; t += spacing)
        SketchLine(p, centre + across * t - along * reach, centre + across * t + along * reach,
                   0.9 * Oversample, ink, 1);
    p.restore();
}

// Adds small paper grain to every opaque pixel of the image.
void Grain(QImage& image, int strength) {
    std::normal_distribution<double> noise(0, strength);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                continue;
            const int n = int(std::lround(noise(Rng) * a / 255));
            row[x] = qRgba(std::clamp(qRed(row[x]) + n, 0, a), std::clamp(qGreen(row[x]) + n, 0, a),
                           std::clamp(qBlue(row[x]) + n, 0, a), a);
        }
    }
}

QImage Background() {
    constexpr int Side = 400;
    QImage image = Canvas(Side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Oversample, Oversample);
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, Side - 1, Side - 1), 26, 26);
    p.fillPath(card, QColor(0xF5, 0xF0, 0xE6));
    p.setClipPath(card);
    // A pale wash behind the title, cooler at the top, warmer lower down.
    QRadialGradient sky(QPointF(200, 150), 210);
    sky.setColorAt(0, QColor(0xC9, 0xDC, 0xEA, 170));
    sky.setColorAt(0.55, QColor(0xDC, 0xE4, 0xE8, 90));
    sky.setColorAt(1, QColor(0xF5, 0xF0, 0xE6, 0));
    p.fillRect(QRectF(0, 0, Side, Side), sky);
    QRadialGradient glow(QPointF(270, 300), 160);
    glow.setColorAt(0, QColor(0xF3, 0xD2, 0xA6, 120));
    glow.setColorAt(1, QColor(0xF3, 0xD2, 0xA6, 0));
    p.fillRect(QRectF(0, 0, Side, Side), glow);
    p.setClipping(false);
    // A pencil rule just inside the edge.
    QPainterPath rule;
    rule.addRoundedRect(QRectF(12, 12, Side - 24, Side - 24), 18, 18);
    p.strokePath(rule, QPen(QColor(0x6A, 0x63, 0x58, 90), 0.8));
    p.end();
    Grain(image, 5);
    return Halved(image);
}

// The windmill and the wordmark, in the 280 x 280 box (drawn at twice that).
QImage Title() {
    constexpr int Side = 280;
    const double s = Oversample;
    QImage image = Canvas(Side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x26, 0x24, 0x22);

    // The ground the mill stands on: a low hill, washed green.
    QPainterPath hill;
    hill.moveTo(58 * s, 172 * s);
    hill.cubicTo(95 * s, 150 * s, 185 * s, 150 * s, 222 * s, 172 * s);
    hill.lineTo(58 * s, 172 * s);
    Wash(p, hill, QColor(0x7F, 0xA8, 0x6A));
    SketchLine(p, QPointF(50 * s, 172 * s), QPointF(230 * s, 172 * s), 1.3 * s, ink);
    for (int k = 0; k < 14; ++k) {
        const double x = Uniform(66, 214) * s;
        SketchLine(p, QPointF(x, 171 * s), QPointF(x + Uniform(-3, 3) * s, Uniform(163, 167) * s),
                   0.8 * s, ink, 1);
    }

    // The tower: tapered, washed ochre, shaded on its right by hatching.
    const QPointF hub(140 * s, 78 * s);
    QPainterPath tower;
    tower.moveTo(124 * s, 92 * s);
    tower.lineTo(156 * s, 92 * s);
    tower.lineTo(166 * s, 166 * s);
    tower.lineTo(114 * s, 166 * s);
    tower.closeSubpath();
    Wash(p, tower, QColor(0xD9, 0xA8, 0x5F));
    QPainterPath shade;
    shade.moveTo(145 * s, 92 * s);
    shade.lineTo(156 * s, 92 * s);
    shade.lineTo(166 * s, 166 * s);
    shade.lineTo(150 * s, 166 * s);
    shade.closeSubpath();
    Hatch(p, shade, 62, 3.2 * s, QColor(0x26, 0x24, 0x22, 150));
    const std::vector<QPointF> corners = {{124, 92}, {156, 92}, {166, 166}, {114, 166}};
    for (std::size_t k = 0; k < corners.size(); ++k)
        SketchLine(p, corners[k] * s, corners[(k + 1) % corners.size()] * s, 1.4 * s, ink);
    // The cap, the door and a window.
    QPainterPath cap;
    cap.moveTo(119 * s, 93 * s);
    cap.cubicTo(121 * s, 72 * s, 159 * s, 72 * s, 161 * s, 93 * s);
    cap.closeSubpath();
    Wash(p, cap, QColor(0xB5, 0x4A, 0x32));
    p.strokePath(cap, QPen(ink, 1.4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath door;
    door.moveTo(134 * s, 166 * s);
    door.lineTo(134 * s, 150 * s);
    door.cubicTo(134 * s, 143 * s, 146 * s, 143 * s, 146 * s, 150 * s);
    door.lineTo(146 * s, 166 * s);
    p.fillPath(door, QColor(0x4A, 0x3A, 0x2E, 200));
    p.strokePath(door, QPen(ink, 1.1 * s));
    p.fillRect(QRectF(136 * s, 110 * s, 8 * s, 10 * s), QColor(0x3B, 0x5F, 0x7A, 210));
    p.setPen(QPen(ink, 1.0 * s));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(136 * s, 110 * s, 8 * s, 10 * s));

    // Four lattice sails round the hub, turned a little from the upright.
    const QColor sailWashes[] = {QColor(0xE9, 0x8A, 0x2E), QColor(0x3E, 0x8E, 0x9B),
                                 QColor(0xE9, 0x8A, 0x2E), QColor(0x3E, 0x8E, 0x9B)};
    for (int k = 0; k < 4; ++k) {
        const double a = (22 + 90 * k) * Pi / 180;
        const QPointF along(std::cos(a), std::sin(a));
        const QPointF across(-along.y(), along.x());
        auto at = [&](double t, double w) { return hub + (along * t + across * w) * s; };
        QPainterPath sail;
        sail.moveTo(at(16, 1));
        sail.lineTo(at(74, 1));
        sail.lineTo(at(74, 15));
        sail.lineTo(at(16, 13));
        sail.closeSubpath();
        Wash(p, sail, sailWashes[k]);
        SketchLine(p, at(0, 0), at(78, 0), 1.8 * s, ink); // the stock
        SketchLine(p, at(16, 13), at(74, 15), 1.1 * s, ink);
        SketchLine(p, at(74, 1), at(74, 15), 1.1 * s, ink);
        SketchLine(p, at(16, 1), at(16, 13), 1.1 * s, ink);
        SketchLine(p, at(16, 7), at(74, 8), 0.7 * s, ink, 1);
        for (double t = 25; t < 74; t += 9.5)
            SketchLine(p, at(t, 1), at(t, 13.5 + (t - 16) / 29), 0.7 * s, ink, 1);
    }
    QPainterPath boss;
    boss.addEllipse(hub, 4.2 * s, 4.2 * s);
    p.fillPath(boss, ink);

    // The wordmark, with a brush stroke under it.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(int(40 * s));
    QPainterPath word;
    word.addText(0, 0, font, QStringLiteral("Pictomill"));
    const QRectF wordBox = word.boundingRect();
    word.translate(140 * s - wordBox.center().x(), 218 * s);
    QPainterPath stroke;
    stroke.moveTo(62 * s, 230 * s);
    stroke.cubicTo(110 * s, 224 * s, 170 * s, 226 * s, 220 * s, 229 * s);
    for (int k = 0; k < 5; ++k) {
        QPainterPath bristle = stroke.translated(Uniform(-2, 2) * s, (k - 2) * 1.6 * s);
        p.strokePath(bristle, QPen(QColor(0xE0, 0x6A, 0x1E, 70 + 25 * (k % 3)),
                                   Uniform(2.4, 4.2) * s, Qt::SolidLine, Qt::RoundCap));
    }
    p.fillPath(word, ink);
    p.end();
    return Halved(image);
}

// Blurs the alpha channel with three passes of a box filter (close to a Gaussian).
QImage Shadow(const QImage& title) {
    const int w = title.width(), h = title.height();
    std::vector<double> a(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[std::size_t(y) * w + x] = qAlpha(title.pixel(x, y));
    constexpr int Radius = 3;
    std::vector<double> t(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int k = -Radius; k <= Radius; ++k)
                    sum += a[std::size_t(y) * w + std::clamp(x + k, 0, w - 1)];
                t[std::size_t(y) * w + x] = sum / (2 * Radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int k = -Radius; k <= Radius; ++k)
                    sum += t[std::size_t(std::clamp(y + k, 0, h - 1)) * w + x];
                a[std::size_t(y) * w + x] = sum / (2 * Radius + 1);
            }
    }
    QImage shadow(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shadow.setPixel(
                x, y, qRgba(0x30, 0x2A, 0x24, int(std::lround(a[std::size_t(y) * w + x] * 0.35))));
    return shadow;
}

bool Save(const QImage& image, const QDir& out, const char* name) {
    const QString path = out.filePath(QLatin1String(name));
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QImage background = Background();
    const QImage title = Title();
    const bool ok = Save(background, out, "splash_background.png") &&
                    Save(title, out, "splash_title.png") &&
                    Save(Shadow(title), out, "splash_title_shadow.png");
    return ok ? 0 : 1;
}
