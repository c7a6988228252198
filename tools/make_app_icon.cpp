// SPDX-License-Identifier: Apache-2.0
// Makes the program's icon in resources/app_icon/: a sheet of warm paper with a watercolour sky
// and hill on it and a yellow pencil across it that has just drawn a graphite line, the same
// emblem as the logo's pencil, in colour. It is written as the desktop's icon themes want it:
//   NN.png      NN x NN for NN = 16, 22, 24, 32, 48, 64, 128, 256 (hicolor's fixed sizes)
//   icon.svg    the same drawing at any size
//
// The drawing is a list of filled shapes in a 256-unit box. The PNGs paint that list with
// QPainter, and the SVG writes the very same paths out, so the two can never disagree. Below
// 32 pixels a simpler list is drawn: the stripes, the scalloped wood and the outlines would
// blur into mud there, so the small icons keep only a broader pencil, its tip and the two
// colour patches, on a paper sheet with a one-pixel rim.
//
// Usage: make_app_icon OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr double Box = 256; // the design box, in units

// A fill: one colour, or a linear gradient from `colour` at `from` to `to_colour` at `to`.
struct Fill {
    QColor colour;
    QColor toColour;
    QPointF from;
    QPointF to;
    bool Gradient() const { return toColour.isValid(); }
};

struct Shape {
    QPainterPath path;
    Fill fill;
};

Fill Solid(QColor colour) {
    return {colour, QColor(), {}, {}};
}

Fill Vertical(QColor top, QColor bottom, double y0, double y1) {
    return {top, bottom, QPointF(0, y0), QPointF(0, y1)};
}

QPainterPath RoundedSquare(double inset, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(inset, inset, Box - 2 * inset, Box - 2 * inset), radius, radius);
    return path;
}

// The filled outline of a centre line drawn with a round pen `width` units wide.
QPainterPath Outline(const QPainterPath& centreLine, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine).simplified();
}

QPointF Bezier(QPointF a, QPointF b, QPointF c, QPointF d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// A line that starts as a hairline and swells to `widest` units where the pencil still presses:
// the cubic a, b, c, d with its width grown along it.
QPainterPath TaperedLine(QPointF a, QPointF b, QPointF c, QPointF d, double widest) {
    constexpr int Steps = 48;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= Steps; ++i) {
        const double t = double(i) / Steps;
        const QPointF at = Bezier(a, b, c, d, t);
        QPointF along = Bezier(a, b, c, d, std::min(1.0, t + 1e-3)) -
                        Bezier(a, b, c, d, std::max(0.0, t - 1e-3));
        along /= std::hypot(along.x(), along.y());
        const QPointF across(-along.y(), along.x());
        const double half = widest / 2 * (0.2 + 0.8 * std::sin(t * std::numbers::pi / 2));
        left.push_back(at + across * half);
        right.push_back(at - across * half);
    }
    QPainterPath path;
    path.moveTo(left.front());
    for (const QPointF& pt : left)
        path.lineTo(pt);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    path.addEllipse(d, widest / 2, widest / 2);
    return path.simplified();
}

// The pencil's proportions along its length, from the point: graphite, sharpened wood, painted
// body, metal ferrule, eraser; and its width.
struct PencilSize {
    double lead;
    double cone;
    double body;
    double ferrule;
    double eraser;
    double width;
    double Length() const { return cone + body + ferrule + eraser; }
};

// Where the pencil lies: its point on the paper, rising to the upper right at 45 degrees.
QTransform PencilPlacement(QPointF tip) {
    QTransform placement;
    placement.translate(tip.x(), tip.y());
    placement.rotate(-45);
    return placement;
}

// The triangle from the point at the origin to a base `length` along +x, `halfWidth` each side:
// the sharpened wood, and the lead at its tip.
QPainterPath Wedge(double length, double halfWidth) {
    QPainterPath wedge;
    wedge.moveTo(0, 0);
    wedge.lineTo(length, -halfWidth);
    wedge.lineTo(length, halfWidth);
    wedge.closeSubpath();
    return wedge;
}

const QColor Graphite(0x3A, 0x36, 0x33);
const QColor Ink(0x4A, 0x38, 0x2A); // the pencil's outline: dark brown reads softer than black

// The detailed pencil, lying along +x with its point at the origin: three painted facets, a
// scalloped cut where the wood begins, a banded ferrule, a rounded eraser, and a dark outline.
std::vector<Shape> DetailedPencil(const PencilSize& s) {
    const double half = s.width / 2;
    const double back = s.cone + s.body;
    std::vector<Shape> shapes;

    shapes.push_back({Wedge(s.cone + 8, half), Solid(QColor(0xF2, 0xD2, 0xA2))});

    // Each facet's front edge bulges toward the point, where the sharpener cut it.
    const struct {
        double top, bottom;
        QColor colour;
    } facets[] = {{-half, -half / 3, QColor(0xFF, 0xD6, 0x66)},
                  {-half / 3, half / 3, QColor(0xF6, 0xB2, 0x2E)},
                  {half / 3, half, QColor(0xDB, 0x86, 0x18)}};
    for (const auto& f : facets) {
        QPainterPath facet;
        facet.moveTo(s.cone + 2, f.top);
        facet.lineTo(back, f.top);
        facet.lineTo(back, f.bottom);
        facet.lineTo(s.cone + 2, f.bottom);
        facet.quadTo(s.cone - 9, (f.top + f.bottom) / 2, s.cone + 2, f.top);
        shapes.push_back({facet, Solid(f.colour)});
    }

    shapes.push_back({Wedge(s.lead, half * s.lead / s.cone), Solid(Graphite)});

    QPainterPath ferrule;
    ferrule.addRect(QRectF(back, -half, s.ferrule, s.width));
    shapes.push_back(
        {ferrule, Vertical(QColor(0xE4, 0xE7, 0xEB), QColor(0x9C, 0xA3, 0xAD), -half, half)});
    QPainterPath bands;
    for (double at : {back + s.ferrule / 3, back + 2 * s.ferrule / 3})
        bands.addRect(QRectF(at - 1.5, -half, 3, s.width));
    shapes.push_back({bands, Solid(QColor(0x7D, 0x85, 0x90))});

    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(back + s.ferrule - 6, -half, s.eraser + 6, s.width), 9, 9);
    eraser = eraser.subtracted(ferrule);
    shapes.push_back({eraser, Solid(QColor(0xEE, 0x8A, 0x98))});

    // The outline of the whole pencil, and the line where wood meets paint.
    QPainterPath silhouette;
    silhouette.moveTo(0, 0);
    silhouette.lineTo(s.cone, -half);
    silhouette.lineTo(s.Length() - 9, -half);
    silhouette.quadTo(s.Length(), -half, s.Length(), -half + 9);
    silhouette.lineTo(s.Length(), half - 9);
    silhouette.quadTo(s.Length(), half, s.Length() - 9, half);
    silhouette.lineTo(s.cone, half);
    silhouette.closeSubpath();
    silhouette.moveTo(back, -half);
    silhouette.lineTo(back, half);
    silhouette.moveTo(back + s.ferrule, -half);
    silhouette.lineTo(back + s.ferrule, half);
    shapes.push_back({Outline(silhouette, 5), Solid(Ink)});
    return shapes;
}

// The small pencil: one body colour with a dark lower edge, wood, point and eraser.
std::vector<Shape> SimplePencil(const PencilSize& s) {
    const double half = s.width / 2;
    const double back = s.cone + s.body;
    std::vector<Shape> shapes;

    shapes.push_back({Wedge(s.cone, half), Solid(QColor(0xEE, 0xC8, 0x90))});

    QPainterPath body;
    body.addRect(QRectF(s.cone, -half, s.body, s.width));
    shapes.push_back({body, Solid(QColor(0xF5, 0xAE, 0x1C))});
    QPainterPath shade;
    shade.addRect(QRectF(s.cone, half * 0.25, s.body, half * 0.75));
    shapes.push_back({shade, Solid(QColor(0xC8, 0x70, 0x10))});

    shapes.push_back({Wedge(s.lead, half * s.lead / s.cone), Solid(Graphite)});

    QPainterPath ferrule;
    ferrule.addRect(QRectF(back, -half, s.ferrule, s.width));
    shapes.push_back({ferrule, Solid(QColor(0xA8, 0xAF, 0xB8))});
    QPainterPath eraser;
    eraser.addRect(QRectF(back + s.ferrule, -half, s.eraser, s.width));
    shapes.push_back({eraser, Solid(QColor(0xE8, 0x6E, 0x82))});
    return shapes;
}

// The paper sheet, its painted sky and hill, the drawn line and the pencil, bottom to top.
std::vector<Shape> Icon(bool small) {
    std::vector<Shape> shapes;
    const double inset = small ? 8 : 12;
    const double radius = small ? 36 : 44;
    const QPainterPath sheet = RoundedSquare(inset, radius);

    // Large, the sheet shows a darker edge below it, as if it had a little thickness; small, a
    // one-pixel (16-unit) rim all round keeps it apart from any background.
    if (small)
        shapes.push_back({sheet, Solid(QColor(0x9C, 0x86, 0x62))});
    else
        shapes.push_back({sheet.translated(0, 6), Solid(QColor(0xC9, 0xB4, 0x8E))});
    const QPainterPath paper = small ? RoundedSquare(inset + 16, radius - 16) : sheet;
    shapes.push_back(
        {paper, Vertical(QColor(0xFD, 0xFA, 0xF2), QColor(0xF1, 0xE6, 0xD0), inset, Box - inset)});

    // A warm sun in the upper left and a blue-green hill across the bottom, cut to the paper.
    QPainterPath sun;
    sun.addEllipse(small ? QPointF(70, 70) : QPointF(84, 84), small ? 30 : 34, small ? 30 : 34);
    shapes.push_back({sun.intersected(paper),
                      Vertical(QColor(0xFF, 0xB8, 0x4D), QColor(0xF2, 0x7A, 0x3A), 50, 118)});
    // Small, the hill sits lower so that the pencil's point stands on bare paper.
    QPainterPath hill;
    hill.moveTo(0, 176);
    hill.cubicTo(70, 128, 150, 212, Box, 146);
    if (small)
        hill.translate(0, 26);
    hill.lineTo(Box, Box);
    hill.lineTo(0, Box);
    hill.closeSubpath();
    shapes.push_back({hill.intersected(paper),
                      Vertical(QColor(0x5E, 0xB6, 0xC8), QColor(0x2F, 0x73, 0xB0), 140, 244)});

    const QPointF tip = small ? QPointF(50, 180) : QPointF(62, 196);
    if (!small) {
        // The line the pencil has just drawn along the hill, ending under its point.
        shapes.push_back(
            {TaperedLine(QPointF(226, 168), QPointF(180, 190), QPointF(120, 150), tip, 9),
             Solid(Graphite)});
    }

    const PencilSize size =
        small ? PencilSize{22, 44, 124, 16, 24, 50} : PencilSize{18, 46, 124, 24, 22, 44};
    const QTransform placement = PencilPlacement(tip);
    for (Shape& shape : small ? SimplePencil(size) : DetailedPencil(size)) {
        shape.fill.from = placement.map(shape.fill.from);
        shape.fill.to = placement.map(shape.fill.to);
        shapes.push_back({placement.map(shape.path), shape.fill});
    }
    return shapes;
}

QBrush Brush(const Fill& fill) {
    if (!fill.Gradient())
        return fill.colour;
    QLinearGradient gradient(fill.from, fill.to);
    gradient.setColorAt(0, fill.colour);
    gradient.setColorAt(1, fill.toColour);
    return gradient;
}

QImage Paint(const std::vector<Shape>& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Box, size / Box);
    p.setPen(Qt::NoPen);
    for (const Shape& shape : shapes) {
        p.setBrush(Brush(shape.fill));
        p.drawPath(shape.path);
    }
    return image;
}

QString Number(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString Point(QPointF pt) {
    return Number(pt.x()) + QLatin1Char(' ') + Number(pt.y());
}

// The path in SVG's path language: QPainterPath holds only moves, lines and cubic curves.
QString PathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!parts.isEmpty())
                parts << QStringLiteral("Z");
            parts << QLatin1Char('M') + Point(e);
        } else if (e.isLineTo()) {
            parts << QLatin1Char('L') + Point(e);
        } else if (e.isCurveTo()) {
            parts << QLatin1Char('C') + Point(e) + QLatin1Char(' ') + Point(path.elementAt(i + 1)) +
                         QLatin1Char(' ') + Point(path.elementAt(i + 2));
            i += 2;
        }
    }
    parts << QStringLiteral("Z");
    return parts.join(QLatin1Char(' '));
}

QString Svg(const std::vector<Shape>& shapes) {
    QString defs;
    QString body;
    int gradients = 0;
    for (const Shape& shape : shapes) {
        QString fill = shape.fill.colour.name();
        if (shape.fill.Gradient()) {
            const QString id = QStringLiteral("g%1").arg(++gradients);
            defs += QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                   "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">\n"
                                   "      <stop offset=\"0\" stop-color=\"%6\"/>\n"
                                   "      <stop offset=\"1\" stop-color=\"%7\"/>\n"
                                   "    </linearGradient>\n")
                        .arg(id, Number(shape.fill.from.x()), Number(shape.fill.from.y()),
                             Number(shape.fill.to.x()), Number(shape.fill.to.y()),
                             shape.fill.colour.name(), shape.fill.toColour.name());
            fill = QStringLiteral("url(#%1)").arg(id);
        }
        const QString rule = shape.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                      : QStringLiteral("nonzero");
        body += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
                    .arg(fill, rule, PathData(shape.path));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\">\n"
                          "  <title>Pictomill</title>\n"
                          "  <defs>\n%1  </defs>\n%2</svg>\n")
        .arg(defs, body);
}

bool WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_app_icon: cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_app_icon OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = out.filePath(QStringLiteral("%1.png").arg(size));
        if (!Paint(Icon(size < 32), size).save(file, "PNG")) {
            std::fprintf(stderr, "make_app_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return WriteFile(out.filePath(QStringLiteral("icon.svg")), Svg(Icon(false)).toUtf8()) ? 0 : 1;
}
