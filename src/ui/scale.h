#pragma once
// Sizes on screen. The program gives every size in the toolkit's logical
// units (points); a display whose desktop asks for a larger scale (Xft.dpi
// 192 is scale 2) shows each point as that many pixels. The toolkit itself
// measures in pixels, so a size written in the code goes through pt().
//
// The scale is that of the fonts in the current toolkit context's atlas
// (load_fonts): one value, set where the fonts are built, so that text and
// every other size always agree.

#include <imgui.h>

namespace tarrow {

// Pixels per point in the current toolkit context; 1 without a context or
// with an atlas the program did not fill.
float ui_scale();

// A size in points, in pixels at the current scale.
inline float pt(float points) { return points * ui_scale(); }
inline ImVec2 pt(float x, float y) {
    const float s = ui_scale();
    return ImVec2(x * s, y * s);
}
inline ImVec2 pt(ImVec2 size) { return pt(size.x, size.y); }

// The scales the program draws at. A display's own value outside them (a
// mistyped Xft.dpi) is taken as the nearest one: fonts of a few pixels, or
// an atlas of glyphs larger than the graphics driver takes, help nobody.
inline constexpr float kMinUiScale = 0.5f;
inline constexpr float kMaxUiScale = 4.0f;

// The scale to draw at for the content scale a display reports: within the
// range above; 1 for a value that is no number or not above 0.
float usable_ui_scale(float content_scale);

// A look's sizes at a scale: the toolkit's own sizes (which the program's
// looks keep; they differ in colours only) times the scale, the look's
// colours kept. Scaling again starts from the toolkit's sizes, so going back
// and forth between displays leaves no rounding behind.
void scale_style(ImGuiStyle& look, float scale);

// Puts the current toolkit context at a scale: the fonts of its atlas
// rasterised at that scale, so that text stays sharp, and the style's sizes
// scaled. Outside a frame only; the renderer's font texture must be made
// again afterwards.
void use_ui_scale(float scale);

}  // namespace tarrow
