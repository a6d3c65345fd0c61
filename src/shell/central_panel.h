#pragma once
// The central panel: the switch between the routing editor and the matrix
// view, and the one that is shown.

#include "app/app.h"

namespace tarrow {

// Fills the area between the menu bar (top) and the bottom panel.
void central_panel_contents(App& app, float top, float bottom_height);

}  // namespace tarrow
