// SPDX-License-Identifier: Apache-2.0
#pragma once
// TInnerShadow: a square window onto a bitmap (the window's preview square shows its
// PreviewBitmap so). It shows the bitmap at its own size from the top-left corner, clipped to a
// rounded square with a soft inner shadow as frame. It takes no mouse input: the page around it
// handles the region drag.

#include <QWidget>

#include "raster/bitmap.h"

namespace pictomill {

class TInnerShadow : public QWidget {
    Q_OBJECT

public:
    // side: the square's side in pixels. The bitmap is read at each paint, never written.
    TInnerShadow(const TBitmap& picture, int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBitmap& picture_;
};

} // namespace pictomill
