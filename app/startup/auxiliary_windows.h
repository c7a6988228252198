// SPDX-License-Identifier: Apache-2.0
#pragma once
// TAuxiliaryWindows: the main window's way to its auxiliary windows. It gives "Resize image" the
// resize dialog, "Change application scale..." the scale dialog (made once, here, and shown each
// time), "Batch processing..." the batch dialog (made when first asked for, then kept, so a
// batch runs on while it is hidden) and the coffee button the donation window, and it is what
// those dialogs see of the main window: its two pictures, its viewers and zoom slider, its
// content's scale and resize handler, its side panel's effect and settings.
//
// User-interface thread only. It must outlive nothing but the main window it was given.

#include <memory>

#include "dialogs/batch_source.h"
#include "dialogs/resize_target.h"
#include "dialogs/scale_target.h"

namespace pictomill {

class TBatchForm;
class TMainForm;
class TScalingForm;

class TAuxiliaryWindows : public TResizeTarget, public TScaleTarget, public TBatchSource {
public:
    explicit TAuxiliaryWindows(TMainForm& form);
    ~TAuxiliaryWindows();

    TScalingForm* ScalingForm() const { return scalingForm_.get(); }
    // Null until "Batch processing..." is first used.
    TBatchForm* BatchForm() const { return batchForm_.get(); }

    // TResizeTarget
    TBitmap& SourcePicture() override;
    TBitmap& ResultPicture() override;
    void RepaintResult() override;
    void RealignViewers() override;
    void SetZoomValue(double value) override;

    // TScaleTarget
    double ContentScale() const override;
    void SetContentScale(double factor) override;
    void FormResize() override;
    void TrackBar1Change() override;

    // TBatchSource
    EffectId ChosenEffect() const override;
    TPanelChoice PanelChoice() const override;

private:
    void ShowBatchForm();

    TMainForm& form_;
    std::unique_ptr<TScalingForm> scalingForm_;
    std::unique_ptr<TBatchForm> batchForm_;
};

} // namespace pictomill
