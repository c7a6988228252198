// SPDX-License-Identifier: Apache-2.0
#pragma once
// TZoomControl: what the picture area needs of the zoom slider and the percentage beside it. The
// header bar holds both; the area sees no more of it than this.

namespace pictomill {

class TZoomControl {
public:
    // The slider's value, read back in single precision.
    virtual double ZoomValue() const = 0;
    // Moves the slider; a value that still differs after the slider's rounding raises its
    // Tracking and Changed signals, which the window routes back to the picture area.
    virtual void SetZoomValue(double value) = 0;
    // Shows floor(value x 100) per cent.
    virtual void UpdatePCLabel(double value) = 0;
    // Hides the slider again: the pointer left the header for the pictures, or the zoom changed.
    virtual void HeaderToolBarMouseEnter() = 0;
    // Keeps the crop button highlighted while the crop tool is on.
    virtual void SetCropping(bool cropping) = 0;

protected:
    ~TZoomControl() = default;
};

} // namespace pictomill
