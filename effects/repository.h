#pragma once
// TRepository: the built-in pictures the effects draw with. Loaded once when the program starts
// and read-only afterwards, so any number of threads may map them for Read at the same time.
// The one exception is the custom brush atlas, which the custom-brush loader replaces on the
// user-interface thread; Painting 2 reads brushes only in its hand-overs to that thread.

#include "raster/bitmap.h"
#include "texture_table.h"

namespace pictomill {

// The built-in sample picture (936 x 811 photograph), as a file name Qt's readers accept.
inline constexpr const char* SamplePicturePath = ":/pictomill/sample.jpg";

class TRepository {
public:
    // Loads every built-in picture; raises RasterError if one is missing or damaged (a broken
    // build, not a user error).
    TRepository();

    // 512 x 166 opaque grey pencil shading; the tone rises from dark on the left to paper white
    // (251) on the right, with graphite grain laid in horizontal strokes.
    const TBitmap& PencilTexture() const { return pencilTexture_; }
    // 280 x 280, every pixel transparent black: the template of the preview square.
    const TBitmap& TransparentImage() const { return transparentImage_; }
    // 1562 x 1279 seamless watercolour paper, grey; Painting 1 uses its red channel.
    const TBitmap& WaterColorTexture2() const { return waterColorTexture2_; }
    // That red channel as Painting 1 reads it.
    const TTextureTable& PaperTable() const { return paperTable_; }

    // The brush atlases: "Oil painting" (40 brushes, 2048 x 1536), "Watercolor" (21, 2048 x 768),
    // "Crosshatching" (29, 2048 x 1024) and "Oil pastel" (13, 2048 x 512).
    const TBitmap& DefaultBrushes() const { return defaultBrushes_; }
    const TBitmap& WatercolorBrushes() const { return watercolorBrushes_; }
    const TBitmap& CrossHatchBrushes() const { return crossHatchBrushes_; }
    const TBitmap& OilPastelBrushes() const { return oilPastelBrushes_; }
    // The custom atlas: a copy of the oil-painting atlas until the user loads brushes of their own.
    const TBitmap& Brushes() const { return brushes_; }
    void ReplaceBrushes(TBitmap atlas) { brushes_ = std::move(atlas); }

private:
    TBitmap pencilTexture_;
    TBitmap transparentImage_;
    TBitmap waterColorTexture2_;
    TTextureTable paperTable_;
    TBitmap defaultBrushes_;
    TBitmap watercolorBrushes_;
    TBitmap crossHatchBrushes_;
    TBitmap oilPastelBrushes_;
    TBitmap brushes_;
};

} // namespace pictomill
