#pragma once
// The window at the display's scale: its sizes in pixels, and everything the
// frame draws following the display when the window moves to one with
// another scale.

#include "app/app.h"

namespace tarrow {

// The window's inner size and its least inner size, in points.
inline constexpr float kWindowWidthPoints = 1600.0f;
inline constexpr float kWindowHeightPoints = 900.0f;
inline constexpr float kMinWindowWidthPoints = 1400.0f;
inline constexpr float kMinWindowHeightPoints = 700.0f;

struct WindowSizes {
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
};

// Those sizes in pixels for a display's content scale (usable_ui_scale).
WindowSizes window_sizes(float content_scale);

// Draws at the scale for a display's content scale (usable_ui_scale): the
// fonts, the style's sizes and every size the frame draws follow it, and so
// does the look kept for the System theme, so that a change of theme keeps
// the scale. The App's state and the toolkit's (open windows, text being
// edited, input) stay as they are. Outside a frame only. True when the scale
// changed: the renderer's font texture must then be made again.
bool follow_content_scale(App& app, float content_scale);

}  // namespace tarrow
