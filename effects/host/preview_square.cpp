// SPDX-License-Identifier: Apache-2.0
#include "effects/host/preview_square.h"

#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/rect.h"

namespace pictomill {

void RefreshPreviewSquare(const TBitmap& transparentTemplate, const TBitmap& source, QPointF anchor,
                          TBitmap& preview) {
    // Assigning the template first wipes the previous refresh, and it is all the square shows if
    // BeginScene fails.
    preview.Assign(transparentTemplate);
    const int fx = Floor(anchor.x());
    const int fy = Floor(anchor.y());
    TCanvas canvas(preview);
    if (!canvas.BeginScene())
        return;
    // The region is not clipped here: anchor (-10.5, 20) floors to (-11, 20) and asks for columns
    // -11 to 269.
    canvas.DrawBitmap(source, RectF(fx, fy, fx + PreviewSide, fy + PreviewSide),
                      RectF(0, 0, PreviewSide, PreviewSide), 1.0, false);
    canvas.EndScene();
}

} // namespace pictomill
