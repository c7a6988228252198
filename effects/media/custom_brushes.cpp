// SPDX-License-Identifier: Apache-2.0
#include "effects/media/custom_brushes.h"

#include <algorithm>

#include "effects/media/brush_sets.h"
#include "raster/canvas.h"
#include "raster/picture_file.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr int Drawn = BrushCellSide - 1; // the picture covers 255 x 255 of its cell

// The picture centred in a transparent square of its longer side, scaled into a cell. A picture
// larger than the cell is scaled straight into its place in the cell instead: padding a long thin
// picture to its square first would cost up to a gigabyte for one 255-pixel brush.
TBitmap BrushFromPicture(const TBitmap& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    const int s = std::max(w, h);
    TBitmap cell(BrushCellSide, BrushCellSide);
    TCanvas canvas(cell);
    if (!canvas.BeginScene())
        return cell;
    if (s <= Drawn) {
        TBitmap square(s, s);
        square.CopyFromBitmap(picture, QRect(0, 0, w, h), (s - w) / 2, (s - h) / 2);
        canvas.DrawBitmap(square, RectF(0, 0, s, s), RectF(0, 0, Drawn, Drawn), 1.0, false);
    } else {
        const double k = double(Drawn) / s;
        const double left = (s - w) / 2 * k;
        const double top = (s - h) / 2 * k;
        canvas.DrawBitmap(picture, RectF(0, 0, w, h), RectF(left, top, left + w * k, top + h * k),
                          1.0, false);
    }
    canvas.EndScene();
    return cell;
}

} // namespace

TCustomBrushes LoadCustomBrushes(const QStringList& files) {
    const int n = int(files.size());
    const int rows =
        n < MaxCustomBrushes ? n / BrushesPerRow + 1 : MaxCustomBrushes / BrushesPerRow;
    TCustomBrushes brushes{TBitmap(BrushesPerRow * BrushCellSide, rows * BrushCellSide), 0, {}};
    for (int k = 0; k < std::min(n, MaxCustomBrushes); ++k) {
        const TBitmap cell = BrushFromPicture(LoadPicture(files[k]));
        const QRect target = BrushCell(k);
        brushes.Atlas.CopyFromBitmap(cell, QRect(0, 0, Drawn, Drawn), target.left(), target.top());
        brushes.Count = k + 1;
    }
    brushes.LeftOut = files.mid(MaxCustomBrushes);
    return brushes;
}

QString LeftOutNote(const TCustomBrushes& brushes) {
    if (brushes.LeftOut.isEmpty())
        return QString();
    return QStringLiteral("only the first %1 pictures became brushes; %2 %3 left out, from %4 on")
        .arg(MaxCustomBrushes)
        .arg(brushes.LeftOut.size())
        .arg(brushes.LeftOut.size() == 1 ? QLatin1String("was") : QLatin1String("were"))
        .arg(brushes.LeftOut.first());
}

} // namespace pictomill
