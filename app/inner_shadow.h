#pragma once
// TInnerShadow: the preview square. It shows a bitmap (the window's PreviewBitmap) at its own
// size from the top-left corner, clipped to a rounded square with a soft inner shadow as frame.
// It takes no mouse input: the page around it handles the region drag.

#include <QWidget>

#include "raster/bitmap.h"

namespace pictomill {

class TInnerShadow : public QWidget {
    Q_OBJECT

public:
    TInnerShadow(const TBitmap& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBitmap& picture_;
};

} // namespace pictomill
