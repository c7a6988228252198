#pragma once
// TRepository: the built-in pictures the effects draw with. Loaded once when the program starts
// and read-only afterwards, so any number of threads may map them for Read at the same time.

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

private:
    TBitmap pencilTexture_;
    TBitmap transparentImage_;
    TBitmap waterColorTexture2_;
    TTextureTable paperTable_;
};

} // namespace pictomill
