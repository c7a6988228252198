// SPDX-License-Identifier: Apache-2.0
#pragma once
// TScaleTarget: what the application scale dialog needs of the main window, whose whole content
// (MainLayout) it enlarges or shrinks.

namespace pictomill {

class TScaleTarget {
public:
    // The factor the content is drawn at, the same in both directions; 1 at start-up.
    virtual double ContentScale() const = 0;
    // Draws the content at factor; the window keeps its size and the content lays itself out
    // again in the window's size divided by factor before this returns.
    virtual void SetContentScale(double factor) = 0;
    // The main window's resize handler: places the header buttons for the new layout.
    virtual void FormResize() = 0;
    // The zoom slider's change handler: lays the viewers out again at the present zoom.
    virtual void TrackBar1Change() = 0;

protected:
    ~TScaleTarget() = default;
};

} // namespace pictomill
