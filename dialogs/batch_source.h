// SPDX-License-Identifier: Apache-2.0
#pragma once
// TBatchSource: what the batch dialog needs of the main window: the effect chosen in the side
// panel and its settings (slider values, brush set or custom brushes, blank canvas), which the
// dialog applies to every picture, and what the window's saves keep of a photograph's metadata.

#include <memory>

#include "raster/metadata_choice.h"
#include "session/headless_run.h"

namespace pictomill {

struct TPanelChoice {
    TRunRecipe Recipe;
    // The custom brush atlas, when the custom set is checked; a copy the batch may keep.
    std::shared_ptr<const TBitmap> CustomBrushes;
    // How much of each photograph's metadata its result keeps, as the window saves drawings.
    TMetadataChoice Metadata = TMetadataChoice::Keep;
};

class TBatchSource {
public:
    // EffectId::None while no effect is chosen.
    virtual EffectId ChosenEffect() const = 0;
    // The side panel as it stands now.
    virtual TPanelChoice PanelChoice() const = 0;

protected:
    ~TBatchSource() = default;
};

} // namespace pictomill
