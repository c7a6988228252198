// SPDX-License-Identifier: Apache-2.0
#include "app/window/icons.h"

namespace pictomill {

namespace Icons {

namespace {
// A curved arrow: an arc with a head, pointing left (mirrored for redo).
QPainterPath CurvedArrow(bool pointingLeft) {
    // This is only the centre line of the arrow's shaft; the stroker below gives it its thickness.
    // It starts inside the head, so no gap shows between the two.
    QPainterPath arc;
    arc.moveTo(6, 10);
    arc.cubicTo(10, 4, 20, 5, 20, 13);
    arc.cubicTo(20, 18, 16, 20, 12, 20);
    QPainterPathStroker stroker;
    stroker.setWidth(2.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath path = stroker.createStroke(arc);
    QPainterPath head;
    head.moveTo(2, 9);
    head.lineTo(10, 4);
    head.lineTo(9, 14);
    head.closeSubpath();
    // Uniting merges shaft and head into one outline, so their overlap is filled as a single area.
    path = path.united(head);
    if (!pointingLeft) {
        // The matrix maps x to 24 - x and leaves y alone, a reflection within the 24-wide box: the
        // head's tip moves from x = 2 to x = 22.
        QTransform mirror(-1, 0, 0, 1, 24, 0);
        path = mirror.map(path);
    }
    return path;
}

} // namespace

// The result is an area to be filled, not a line to be drawn with a pen, so its thickness scales
// with the icon. The stroke spreads half the width to each side of the line, which has to leave
// that much room inside the box.
QPainterPath Stroke(const QPainterPath& line, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath Undo() {
    return CurvedArrow(true);
}
QPainterPath Redo() {
    return CurvedArrow(false);
}

QPainterPath Open() {
    // A folder.
    QPainterPath folder;
    folder.moveTo(2, 6);
    folder.lineTo(9, 6);
    folder.lineTo(11, 8);
    folder.lineTo(22, 8);
    folder.lineTo(22, 20);
    folder.lineTo(2, 20);
    // Closing the subpath makes the last corner a join like the others, instead of two loose ends.
    folder.closeSubpath();
    QPainterPath lid;
    lid.moveTo(2, 11);
    lid.lineTo(22, 11);
    return Stroke(folder, 2.0).united(Stroke(lid, 1.6));
}

QPainterPath Zoom() {
    // A magnifying glass.
    QPainterPath glass;
    glass.addEllipse(QPointF(10, 10), 6.5, 6.5);
    QPainterPath handle;
    // The handle starts about 7.1 from the lens centre. The ring's stroke reaches out to 6.5 + 1.1
    // = 7.6, so the two touch.
    handle.moveTo(15, 15);
    handle.lineTo(21, 21);
    return Stroke(glass, 2.2).united(Stroke(handle, 3.0));
}

QPainterPath BeforeAfter() {
    // A frame split down the middle, one half filled.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    QPainterPath half;
    // This rectangle is united as it is, without Stroke, which makes it solid. It spans x 12 to
    // 21, the right half of the frame's 3 to 21.
    half.addRect(QRectF(12, 4, 9, 16));
    QPainterPath divider;
    divider.moveTo(12, 2);
    divider.lineTo(12, 22);
    return Stroke(frame, 2.0).united(half).united(Stroke(divider, 1.6));
}

QPainterPath Crop() {
    // Two crossing corner brackets.
    QPainterPath lines;
    lines.moveTo(6, 2);
    lines.lineTo(6, 18);
    lines.lineTo(22, 18);
    // A second moveTo starts a new subpath, so no line joins the two brackets. They cross at (6,
    // 6) and (18, 18).
    lines.moveTo(2, 6);
    lines.lineTo(18, 6);
    lines.lineTo(18, 22);
    return Stroke(lines, 2.2);
}

QPainterPath Share() {
    // An arrow rising out of a tray.
    QPainterPath tray;
    tray.moveTo(4, 13);
    tray.lineTo(4, 21);
    tray.lineTo(20, 21);
    tray.lineTo(20, 13);
    QPainterPath arrow;
    arrow.moveTo(12, 15);
    arrow.lineTo(12, 3);
    // Shaft and head are separate subpaths that meet at the tip (12, 3).
    arrow.moveTo(7, 8);
    arrow.lineTo(12, 3);
    arrow.lineTo(17, 8);
    return Stroke(tray, 2.0).united(Stroke(arrow, 2.2));
}

QPainterPath Help() {
    // A question mark in a ring.
    QPainterPath ring;
    // With a stroke of 2 the ring reaches a radius of 11, from 1 to 23 in the box.
    ring.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath hook;
    hook.moveTo(8.6, 9.2);
    hook.cubicTo(8.6, 5.6, 15.4, 5.6, 15.4, 9.2);
    hook.cubicTo(15.4, 11.8, 12, 11.6, 12, 14.4);
    QPainterPath dot;
    // The hook's round end reaches down to 14.4 + 1.1 = 15.5 and the dot begins at 17.6 - 1.4 =
    // 16.2, which leaves a narrow gap between them.
    dot.addEllipse(QPointF(12, 17.6), 1.4, 1.4);
    return Stroke(ring, 2.0).united(Stroke(hook, 2.2)).united(dot);
}

QPainterPath Coffee() {
    // A steaming cup on a saucer.
    QPainterPath cup;
    cup.moveTo(4, 10);
    cup.lineTo(17, 10);
    cup.lineTo(16, 17);
    cup.cubicTo(15.6, 19, 14.4, 20, 12.5, 20);
    cup.lineTo(8.5, 20);
    cup.cubicTo(6.6, 20, 5.4, 19, 5, 17);
    cup.closeSubpath();
    QPainterPath handle;
    handle.moveTo(16.6, 12);
    handle.cubicTo(21, 11.4, 21, 16.6, 16, 16.4);
    QPainterPath saucer;
    saucer.moveTo(2.5, 22);
    saucer.lineTo(19.5, 22);
    QPainterPath steam;
    // Each wisp is an S curve: its control points lean 1.6 to the left and then 1.6 to the right
    // of x.
    for (double x : {8.0, 12.5}) {
        steam.moveTo(x, 7.5);
        steam.cubicTo(x - 1.6, 5.8, x + 1.6, 4.2, x, 2.5);
    }
    // The cup goes in unstroked and is therefore solid; handle, saucer and steam are lines and
    // need Stroke to have any area.
    return cup.united(Stroke(handle, 1.8)).united(Stroke(saucer, 1.8)).united(Stroke(steam, 1.4));
}

QPainterPath Minimise() {
    QPainterPath bar;
    bar.moveTo(6, 12);
    bar.lineTo(18, 12);
    return Stroke(bar, 2.0);
}

QPainterPath Maximise() {
    QPainterPath frame;
    // Stroking a closed rectangle leaves its middle empty, so this is a hollow frame from 5 to 19.
    frame.addRect(QRectF(6, 6, 12, 12));
    return Stroke(frame, 2.0);
}

QPainterPath Restore() {
    // Two windows, the front one lower left.
    QPainterPath front;
    front.addRect(QRectF(5, 9, 10, 10));
    QPainterPath back;
    // The back window is left open: it starts on the front one's top edge at (9, 9) and ends on
    // its right edge at (15, 15), so the part behind the front window is not drawn.
    back.moveTo(9, 9);
    back.lineTo(9, 5);
    back.lineTo(19, 5);
    back.lineTo(19, 15);
    back.lineTo(15, 15);
    return Stroke(front, 2.0).united(Stroke(back, 1.6));
}

QPainterPath Close() {
    QPainterPath cross;
    cross.moveTo(6.5, 6.5);
    cross.lineTo(17.5, 17.5);
    cross.moveTo(17.5, 6.5);
    cross.lineTo(6.5, 17.5);
    return Stroke(cross, 2.0);
}

QPainterPath PanelAway() {
    // Two chevrons pointing right: the panel leaves towards the window's edge.
    QPainterPath chevrons;
    // The tips lie at x = 12 and x = 18.5.
    for (double x : {6.0, 12.5}) {
        chevrons.moveTo(x, 6);
        chevrons.lineTo(x + 6, 12);
        chevrons.lineTo(x, 18);
    }
    return Stroke(chevrons, 2.2);
}

QPainterPath PanelBack() {
    // One chevron pointing left: the panel comes back from the edge.
    QPainterPath chevron;
    chevron.moveTo(15, 5);
    chevron.lineTo(8, 12);
    chevron.lineTo(15, 19);
    return Stroke(chevron, 2.6);
}

} // namespace Icons

} // namespace pictomill
