// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's vector icons, each a filled outline in a 24 x 24 box (the painter scales and
// places them).

#include <QPainterPath>

namespace pictomill::Icons {

// A line drawn as a filled outline of this width, with round ends and joins.
QPainterPath Stroke(const QPainterPath& line, double width);

QPainterPath Undo();
QPainterPath Redo();
QPainterPath Open();
QPainterPath Zoom();
QPainterPath BeforeAfter();
QPainterPath Crop();
QPainterPath Share();
QPainterPath Help();
QPainterPath Coffee();

// The window's own minimise, maximise, restore and close buttons.
QPainterPath Minimise();
QPainterPath Maximise();
QPainterPath Restore();
QPainterPath Close();

// Collapsing the side panel, and the drawer handle that brings it back.
QPainterPath PanelAway();
QPainterPath PanelBack();

} // namespace pictomill::Icons
