// SPDX-License-Identifier: Apache-2.0
// Makes the small icons of the auxiliary windows in resources/icons/, each at its size and at
// twice its size for displays that scale by two (Qt picks the "@2x" file by itself):
//   cup32.png     32 x 32  white coffee cup on its saucer, steaming: the donation button
//   lock_closed   24 x 24  light grey closed padlock: the resize dialog's proportions are locked
//   lock_open     24 x 24  the same padlock with its shackle swung open: they are free
//
// Usage: make_icons OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const QColor CupColour(0xFF, 0xFF, 0xFF);
const QColor LockColour(0xE0, 0xE0, 0xE0);

// A cup in a 32-unit box: a rounded bowl, a ring handle on the right, a saucer, two wisps.
void DrawCup(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(CupColour);
    QPainterPath bowl;
    bowl.moveTo(5, 13);
    bowl.lineTo(23, 13);
    bowl.cubicTo(23, 21, 20.5, 26, 14, 26);
    bowl.cubicTo(7.5, 26, 5, 21, 5, 13);
    p.drawPath(bowl);
    p.drawRoundedRect(QRectF(2.5, 27, 23, 2.5), 1.25, 1.25);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(CupColour, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(21, 15, 7, 6.5));

    p.setPen(QPen(CupColour, 1.8, Qt::SolidLine, Qt::RoundCap));
    for (double x : {10.5, 16.5}) {
        QPainterPath wisp;
        wisp.moveTo(x, 10.5);
        wisp.cubicTo(x - 2.5, 8.5, x + 2.5, 6, x, 3.5);
        p.drawPath(wisp);
    }
}

// A padlock in a 24-unit box: a solid body with a keyhole cut out, and its shackle.
void DrawLock(QPainter& p, bool open) {
    QPainterPath body;
    body.addRoundedRect(QRectF(4.5, 11, 15, 11), 2.5, 2.5);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(12, 15.6), 1.8, 1.8);
    keyhole.addRect(QRectF(11.2, 16, 1.6, 3.4));
    p.setPen(Qt::NoPen);
    p.setBrush(LockColour);
    p.drawPath(body.subtracted(keyhole));

    // Closed, both legs go into the body; open, the shackle is lifted and swung to the right,
    // its free leg ending above the body.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LockColour, 2.4, Qt::SolidLine, Qt::FlatCap));
    QPainterPath shackle;
    if (open) {
        shackle.moveTo(8.5, 11);
        shackle.lineTo(8.5, 6.5);
        shackle.arcTo(QRectF(8.5, 1.5, 10, 10), 180, -180);
        shackle.lineTo(18.5, 8);
    } else {
        shackle.moveTo(8, 11);
        shackle.lineTo(8, 7.5);
        shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        shackle.lineTo(16, 11);
    }
    p.drawPath(shackle);
}

bool Write(const QDir& out, const QString& name, int size, double designSize,
           const std::function<void(QPainter&)>& draw) {
    for (int factor : {1, 2}) {
        QImage icon(size * factor, size * factor, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size * factor / designSize, size * factor / designSize);
            draw(p);
        }
        const QString file =
            out.filePath(name + (factor == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
        if (!icon.save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok =
        Write(out, QStringLiteral("cup32"), 32, 32, DrawCup) &&
        Write(out, QStringLiteral("lock_closed"), 24, 24,
              [](QPainter& p) { DrawLock(p, false); }) &&
        Write(out, QStringLiteral("lock_open"), 24, 24, [](QPainter& p) { DrawLock(p, true); });
    return ok ? 0 : 1;
}
