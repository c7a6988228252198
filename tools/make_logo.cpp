// SPDX-License-Identifier: Apache-2.0
// Makes resources/logo.png: the program's logo, 800 x 489, white on black. The donation window
// wraps it round its spinning sphere, so the word sits across the middle rows, where a sphere
// stretches a picture least, and the emblem above it.
//
// The emblem is a pencil that has just drawn a loose, tapering line; the word "Pictomill" is a
// monoline geometric lettering built here from strokes and arcs, so the picture depends on no
// installed font and comes out the same on every machine.
//
// Usage: make_logo OUTPUT.png   (deterministic: the same file every time)

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 489;

// The lettering, in pixels: stroke width, x-height, ascender height and the gap between letters.
constexpr double Stroke = 20;
constexpr double XHeight = 92;
constexpr double Ascender = 136;
constexpr double Gap = 25;
constexpr double Baseline = 338;
// The word spans this many pixels, centred; the letters above are scaled to it.
constexpr double WordWidth = 540;

// One letter: its centre-line strokes with (0, 0) at the left of the baseline, y growing down,
// the width its centre lines span, and the filled dots (the i's).
struct Letter {
    QPainterPath strokes;
    double width = 0;
    std::vector<QPointF> dots;
};

// An arc of the circle about centre, from `from` degrees sweeping `sweep` degrees, Qt's way
// (counter-clockwise on screen for a positive sweep).
void Arc(QPainterPath& path, QPointF centre, double radius, double from, double sweep) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, from);
    path.arcTo(box, from, sweep);
}

Letter Stem(double height) {
    Letter l;
    l.strokes.moveTo(0, -height);
    l.strokes.lineTo(0, 0);
    return l;
}

Letter P() {
    const double bowl = Ascender * 0.56; // height of the bowl
    const double r = bowl / 2;
    Letter l = Stem(Ascender);
    l.strokes.moveTo(0, -Ascender);
    l.strokes.lineTo(34, -Ascender);
    l.strokes.arcTo(QRectF(34 - r, -Ascender, 2 * r, bowl), 90, -180);
    l.strokes.lineTo(0, -Ascender + bowl);
    l.width = 34 + r;
    return l;
}

Letter I() {
    Letter l = Stem(XHeight);
    l.dots.push_back(QPointF(0, -XHeight - 34));
    return l;
}

Letter C() {
    const double r = XHeight / 2;
    Letter l;
    Arc(l.strokes, QPointF(r, -r), r, 48, 264);
    l.width = r + r * std::cos(48 * std::numbers::pi / 180);
    return l;
}

Letter T() {
    const double r = 26;
    Letter l;
    l.strokes.moveTo(0, -Ascender * 0.86);
    l.strokes.lineTo(0, -r);
    l.strokes.arcTo(QRectF(0, -2 * r, 2 * r, 2 * r), 180, 90);
    l.strokes.lineTo(r + 12, 0);
    l.strokes.moveTo(-22, -XHeight);
    l.strokes.lineTo(r + 18, -XHeight);
    l.width = r + 18;
    return l;
}

Letter O() {
    const double r = XHeight / 2;
    Letter l;
    l.strokes.addEllipse(QPointF(r, -r), r, r);
    l.width = 2 * r;
    return l;
}

Letter M() {
    const double r = 30; // radius of each arch
    Letter l = Stem(XHeight);
    for (int arch = 0; arch < 2; ++arch) {
        const double left = arch * 2 * r;
        l.strokes.moveTo(left, -XHeight + r);
        l.strokes.arcTo(QRectF(left, -XHeight, 2 * r, 2 * r), 180, -180);
        l.strokes.lineTo(left + 2 * r, 0);
    }
    l.width = 4 * r;
    return l;
}

Letter L() {
    return Stem(Ascender);
}

// The word, its centre lines laid side by side and centred on the picture's middle column.
void DrawWord(QPainter& p) {
    p.save();
    const std::vector<Letter> word = {P(), I(), C(), T(), O(), M(), I(), L(), L()};
    // The t's crossbar reaches left of its stem: give it that room.
    const std::vector<double> extraBefore = {0, 0, 0, 22, 0, 0, 0, 0, 0};
    double total = 0;
    for (size_t k = 0; k < word.size(); ++k)
        total += extraBefore[k] + word[k].width + (k + 1 < word.size() ? Stroke + Gap : 0);
    const double scale = WordWidth / (total + Stroke);
    p.translate((Width - WordWidth) / 2 + Stroke / 2 * scale, Baseline);
    p.scale(scale, scale);
    double x = 0;
    p.setPen(QPen(Qt::white, Stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (size_t k = 0; k < word.size(); ++k) {
        x += extraBefore[k];
        p.save();
        p.translate(x, 0);
        p.drawPath(word[k].strokes);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (const QPointF& dot : word[k].dots)
            p.drawEllipse(dot, Stroke * 0.62, Stroke * 0.62);
        p.restore();
        x += word[k].width + Stroke + Gap;
    }
    p.restore();
}

QPointF Bezier(QPointF a, QPointF b, QPointF c, QPointF d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// The line the pencil has just drawn: a loose S from the left that ends under its point, thin
// where it started and full where the point still presses.
void DrawMark(QPainter& p, QPointF tip) {
    const QPointF a(tip.x() - 250, tip.y() + 10);
    const QPointF b(tip.x() - 170, tip.y() - 58);
    const QPointF c(tip.x() - 95, tip.y() + 52);
    const QPointF d = tip;
    constexpr int Steps = 160;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= Steps; ++i) {
        const double t = double(i) / Steps;
        const QPointF at = Bezier(a, b, c, d, t);
        const QPointF ahead = Bezier(a, b, c, d, std::min(1.0, t + 1e-3));
        const QPointF behind = Bezier(a, b, c, d, std::max(0.0, t - 1e-3));
        QPointF along = ahead - behind;
        along /= std::hypot(along.x(), along.y());
        const QPointF across(-along.y(), along.x());
        const double half = 1.0 + 4.5 * std::sin(t * std::numbers::pi / 2);
        left.push_back(at + across * half);
        right.push_back(at - across * half);
    }
    QPainterPath outline;
    outline.moveTo(left.front());
    for (const QPointF& pt : left)
        outline.lineTo(pt);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        outline.lineTo(*it);
    outline.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.drawEllipse(tip, 5.5, 5.5);
}

// A pencil lying along +x with its point at the origin, drawn in outline with a solid graphite
// point and a solid eraser, then turned so that it rises to the right.
void DrawPencil(QPainter& p, QPointF tip, double angleDegrees) {
    constexpr double Cone = 46;  // sharpened wood
    constexpr double Body = 150; // painted body
    constexpr double Ferrule = 22;
    constexpr double Eraser = 20;
    constexpr double Half = 17; // half the pencil's width
    constexpr double Lead = 15; // length of the graphite point
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);

    // The sharpened cone, its graphite point solid.
    QPainterPath cone;
    cone.moveTo(Cone, -Half);
    cone.lineTo(0, 0);
    cone.lineTo(Cone, Half);
    p.drawPath(cone);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(Lead, -Half * Lead / Cone);
    lead.lineTo(Lead, Half * Lead / Cone);
    lead.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(lead);
    p.setBrush(Qt::NoBrush);

    // The body with its scalloped edge where the wood was cut, and one facet line.
    const double back = Cone + Body;
    QPainterPath body;
    body.moveTo(Cone, -Half);
    body.lineTo(back, -Half);
    body.moveTo(Cone, Half);
    body.lineTo(back, Half);
    body.moveTo(Cone, -Half);
    body.quadTo(Cone + 9, -Half / 2, Cone, 0);
    body.quadTo(Cone + 9, Half / 2, Cone, Half);
    body.moveTo(Cone + 6, 0);
    body.lineTo(back, 0);
    p.drawPath(body);

    // The metal ferrule with its two rings, and the eraser.
    QPainterPath ferrule;
    ferrule.addRect(QRectF(back, -Half, Ferrule, 2 * Half));
    ferrule.moveTo(back + Ferrule / 3, -Half);
    ferrule.lineTo(back + Ferrule / 3, Half);
    ferrule.moveTo(back + 2 * Ferrule / 3, -Half);
    ferrule.lineTo(back + 2 * Ferrule / 3, Half);
    p.drawPath(ferrule);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(back + Ferrule, -Half, Eraser, 2 * Half), 8, 8);
    p.restore();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_logo OUTPUT.png\n");
        return 2;
    }
    QImage logo(Width, Height, QImage::Format_RGB32);
    logo.fill(Qt::black);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF tip(470, 178);
        DrawMark(p, tip);
        p.save();
        p.translate(tip);
        p.scale(0.8, 0.8);
        DrawPencil(p, QPointF(0, 0), -38);
        p.restore();
        DrawWord(p);
    }
    // White on black: keep only the grey the antialiasing made.
    const QImage grey = logo.convertToFormat(QImage::Format_Grayscale8);
    if (!grey.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_logo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
