/*
 * Decodes the built-in pictures from Qt resources, checking each against its expected size, and
 * derives the paper table and starting custom atlas from them.
 */
#include "repository.h"

#include <QImage>
#include <QString>

#include "preview_square.h"
#include "raster/raster_error.h"

namespace pictomill {

namespace {

TBitmap LoadBuiltIn(const char* name, int width, int height) {
    const QString path = QStringLiteral(":/pictomill/%1").arg(QLatin1String(name));
    const QImage image(path);
    // A QImage that failed to load is null and measures 0 x 0, so this one test catches unreadable
    // pictures too.
    if (image.width() != width || image.height() != height)
        throw RasterError("the built-in picture " + path.toStdString() + " is missing or damaged");
    return TBitmap(image);
}

} // namespace

// Members initialise in the header's declaration order, so waterColorTexture2_ must stay declared
// before paperTable_, which is built from it.
TRepository::TRepository()
    : pencilTexture_(LoadBuiltIn("pencil_texture.png", 512, 166))
    , transparentImage_(PreviewSide, PreviewSide)
    , waterColorTexture2_(LoadBuiltIn("watercolor_paper.png", 1562, 1279))
    , paperTable_(waterColorTexture2_)
    , defaultBrushes_(LoadBuiltIn("oil_brushes.png", 2048, 1536))
    , watercolorBrushes_(LoadBuiltIn("watercolor_brushes.png", 2048, 768))
    , crossHatchBrushes_(LoadBuiltIn("crosshatch_brushes.png", 2048, 1024))
    , oilPastelBrushes_(LoadBuiltIn("oil_pastel_brushes.png", 2048, 512)) {
    // ReplaceBrushes later overwrites brushes_ alone; defaultBrushes_ keeps the oil-painting
    // atlas.
    brushes_.Assign(defaultBrushes_);
}

} // namespace pictomill
