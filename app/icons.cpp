/*
 * Builds icons as shapes to be filled, in a 24 by 24 box with y running down. Line drawings are
 * turned into areas of a given width by a stroker, and united merges the pieces, so one fillPath
 * paints a whole icon. Undo and Redo share CurvedArrow and are mirror images of each other.
 */
#include "icons.h"

namespace pictomill {

namespace Icons {

namespace {
// A curved arrow: an arc with a head, pointing left (mirrored for redo).
QPainterPath CurvedArrow(bool pointingLeft) {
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
    // Merged into one shape, so an outline drawn round the icon shows no seam between arc and
    // head.
    path = path.united(head);
    if (!pointingLeft) {
        QTransform mirror(-1, 0, 0, 1, 24, 0);
        path = mirror.map(path);
    }
    return path;
}

} // namespace

// Returns the area a pen of this width would cover, half of it on each side of the line. Round
// caps and joins make open ends reach half a width further.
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
    // The handle starts about 7.07 from the centre, inside the ring's band of 5.4 to 7.6, so the
    // two join without a gap.
    handle.moveTo(15, 15);
    handle.lineTo(21, 21);
    return Stroke(glass, 2.2).united(Stroke(handle, 3.0));
}

QPainterPath BeforeAfter() {
    // A frame split down the middle, one half filled.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    QPainterPath half;
    // From the frame's middle, x = 12, to its right edge at 21.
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
    // moveTo starts a second subpath, so no line links the two brackets.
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
    arrow.moveTo(7, 8);
    arrow.lineTo(12, 3);
    arrow.lineTo(17, 8);
    return Stroke(tray, 2.0).united(Stroke(arrow, 2.2));
}

} // namespace Icons

} // namespace pictomill
