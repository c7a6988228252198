// SPDX-License-Identifier: Apache-2.0
#include "effects/media/repository.h"

#include <QImage>
#include <QString>

#include "effects/host/preview_square.h"
#include "raster/raster_error.h"

namespace pictomill {

namespace {

// The loader of a built-in picture of a known size.
std::function<TBitmap()> BuiltIn(const char* name, int width, int height) {
    // Captures by value, as the loader runs after this call has returned; only the pointer `name`
    // is copied, so its text must outlive the loader, as a string literal does.
    return [=] {
        const QString path = QStringLiteral(":/pictomill/%1").arg(QLatin1String(name));
        const QImage image(path);
        // A QImage that fails to load is null and measures 0 x 0, so this test catches an
        // unreadable picture too.
        if (image.width() != width || image.height() != height)
            throw RasterError("the built-in picture " + path.toStdString() +
                              " is missing or damaged");
        return TBitmap(image);
    };
}

} // namespace

// The paper table's loader goes through `this`, so the first PaperTable() call also decodes the
// paper if needed, under that picture's own once-flag.
TRepository::TRepository()
    : pencilTexture_(BuiltIn("pencil_texture.png", 512, 166))
    , transparentImage_([] { return TBitmap(PreviewSide, PreviewSide); })
    , waterColorTexture2_(BuiltIn("watercolor_paper.png", 1562, 1279))
    , paperTable_([this] { return TTextureTable(WaterColorTexture2()); })
    , defaultBrushes_(BuiltIn("oil_brushes.png", 2048, 1536))
    , watercolorBrushes_(BuiltIn("watercolor_brushes.png", 2048, 768))
    , crossHatchBrushes_(BuiltIn("crosshatch_brushes.png", 2048, 1024))
    , oilPastelBrushes_(BuiltIn("oil_pastel_brushes.png", 2048, 512)) {}

} // namespace pictomill
