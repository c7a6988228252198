// SPDX-License-Identifier: Apache-2.0
#pragma once
// TResizeTarget: what the resize dialog needs of the main window. The window holds the two
// pictures and their viewers and the zoom slider; the dialog reaches them through this alone.

namespace pictomill {

class TBitmap;

class TResizeTarget {
public:
    // The picture as opened (the source viewer's) and the latest rendering (the result viewer's).
    virtual TBitmap& SourcePicture() = 0;
    virtual TBitmap& ResultPicture() = 0;
    // The result viewer repaints its picture.
    virtual void RepaintResult() = 0;
    // Both pictures changed size: the result viewer and then the source viewer lay their
    // pictures out again (scroll range, centring).
    virtual void RealignViewers() = 0;
    // Moves the zoom slider; a value that differs from the present one runs its change handler,
    // which sets both viewers to that zoom.
    virtual void SetZoomValue(double value) = 0;

protected:
    ~TResizeTarget() = default;
};

} // namespace pictomill
