// SPDX-License-Identifier: Apache-2.0
#pragma once
// TRepository: the built-in pictures the effects draw with. Each is decoded the first time
// anyone asks for it, from whichever thread, and is read-only afterwards, so any number of
// threads may map it for Read at the same time. A program that runs one effect decodes only what
// that effect needs. The one exception is the custom brush atlas, which the custom-brush loader
// replaces on the user-interface thread; Painting 2 reads brushes only in its hand-overs to that
// thread.

#include <functional>
#include <mutex>
#include <optional>

#include "raster/bitmap.h"
#include "effects/media/texture_table.h"

namespace pictomill {

// The built-in sample picture (936 x 811 photograph), as a file name Qt's readers accept.
inline constexpr const char* SamplePicturePath = ":/pictomill/sample.jpg";

// A value made by its loader the first time it is asked for, once, whichever threads ask. A
// loader that throws leaves it unmade, and the next request tries again.
template <class T> class TLoadedOnce {
public:
    explicit TLoadedOnce(std::function<T()> load)
        : load_(std::move(load)) {}
    const T& Get() const {
        std::call_once(once_, [this] { value_.emplace(load_()); });
        return *value_;
    }

private:
    std::function<T()> load_;
    mutable std::once_flag once_;
    mutable std::optional<T> value_;
};

class TRepository {
public:
    // Decodes nothing yet. An accessor raises RasterError if its picture is missing or damaged
    // (a broken build, not a user error).
    TRepository();

    // 512 x 166 opaque grey pencil shading; the tone rises from dark on the left to paper white
    // (251) on the right, with graphite grain laid in horizontal strokes.
    const TBitmap& PencilTexture() const { return pencilTexture_.Get(); }
    // 280 x 280, every pixel transparent black: the template of the preview square.
    const TBitmap& TransparentImage() const { return transparentImage_.Get(); }
    // 1562 x 1279 seamless watercolour paper, grey; Painting 1 uses its red channel.
    const TBitmap& WaterColorTexture2() const { return waterColorTexture2_.Get(); }
    // That red channel as Painting 1 reads it.
    const TTextureTable& PaperTable() const { return paperTable_.Get(); }

    // The brush atlases: "Oil painting" (40 brushes, 2048 x 1536), "Watercolor" (21, 2048 x 768),
    // "Crosshatching" (29, 2048 x 1024) and "Oil pastel" (13, 2048 x 512).
    const TBitmap& DefaultBrushes() const { return defaultBrushes_.Get(); }
    const TBitmap& WatercolorBrushes() const { return watercolorBrushes_.Get(); }
    const TBitmap& CrossHatchBrushes() const { return crossHatchBrushes_.Get(); }
    const TBitmap& OilPastelBrushes() const { return oilPastelBrushes_.Get(); }
    // The custom atlas: the oil-painting atlas until the user loads brushes of their own.
    // User-interface thread only.
    const TBitmap& Brushes() const { return customBrushes_ ? *customBrushes_ : DefaultBrushes(); }
    void ReplaceBrushes(TBitmap atlas) { customBrushes_ = std::move(atlas); }

private:
    TLoadedOnce<TBitmap> pencilTexture_;
    TLoadedOnce<TBitmap> transparentImage_;
    TLoadedOnce<TBitmap> waterColorTexture2_;
    TLoadedOnce<TTextureTable> paperTable_;
    TLoadedOnce<TBitmap> defaultBrushes_;
    TLoadedOnce<TBitmap> watercolorBrushes_;
    TLoadedOnce<TBitmap> crossHatchBrushes_;
    TLoadedOnce<TBitmap> oilPastelBrushes_;
    std::optional<TBitmap> customBrushes_;
};

} // namespace pictomill
