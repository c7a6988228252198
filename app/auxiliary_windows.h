#pragma once
// TAuxiliaryWindows: the main window's way to its auxiliary windows. It gives "Resize image" the
// resize dialog, "Change application scale..." the scale dialog (made once, here, and shown each
// time) and the coffee button the donation window, and it is what those dialogs see of the main
// window: its two pictures, its viewers and zoom slider, its content's scale and resize handler.
//
// User-interface thread only. It must outlive nothing but the main window it was given.

#include <memory>

#include "dialogs/resize_target.h"
#include "dialogs/scale_target.h"

namespace pictomill {

class TMainForm;
class TScalingForm;

class TAuxiliaryWindows : public TResizeTarget, public TScaleTarget {
public:
    explicit TAuxiliaryWindows(TMainForm& form);
    ~TAuxiliaryWindows();

    TScalingForm* ScalingForm() const { return scalingForm_.get(); }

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

private:
    TMainForm& form_;
    std::unique_ptr<TScalingForm> scalingForm_;
};

} // namespace pictomill
