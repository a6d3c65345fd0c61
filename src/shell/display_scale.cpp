/*
 * Converts the window's sizes from points to pixels and switches the drawing scale, passing the
 * content scale through usable_ui_scale first in both cases.
 */
#include "shell/display_scale.h"

#include <cmath>

#include "ui/scale.h"

namespace tarrow {

namespace {
// Rounds to the nearest pixel: 900 points at 1.333 give 1199.7, so 1200 and not 1199.
int pixels(float points, float scale) { return static_cast<int>(std::lround(points * scale)); }
}  // namespace

WindowSizes window_sizes(float content_scale) {
    const float scale = usable_ui_scale(content_scale);
    return WindowSizes{.width = pixels(kWindowWidthPoints, scale),
                       .height = pixels(kWindowHeightPoints, scale),
                       .min_width = pixels(kMinWindowWidthPoints, scale),
                       .min_height = pixels(kMinWindowHeightPoints, scale)};
}

bool follow_content_scale(App& app, float content_scale) {
    const float scale = usable_ui_scale(content_scale);
    // Compares the usable scale, so a changed content scale that maps to the same one restyles
    // nothing.
    if (scale == ui_scale()) return false;
    use_ui_scale(scale);
    scale_style(app.system_visuals, scale);
    return true;
}

}  // namespace tarrow
