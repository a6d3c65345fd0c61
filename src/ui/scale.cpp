/*
 * Sets the fonts and style of the current toolkit context to one scale; ui_scale() reads it back
 * from the font atlas rather than from a copy kept here.
 */
#include "ui/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/fonts.h"

namespace tarrow {

float ui_scale() {
    if (!ImGui::GetCurrentContext()) return 1.0f;
    return font_scale(*ImGui::GetIO().Fonts);
}

float usable_ui_scale(float content_scale) {
    if (!std::isfinite(content_scale) || content_scale <= 0.0f) return 1.0f;
    return std::clamp(content_scale, kMinUiScale, kMaxUiScale);
}

void scale_style(ImGuiStyle& look, float scale) {
    ImGuiStyle sized;
    sized.ScaleAllSizes(scale);
    // Without this copy the look would take the constructor's colours below.
    std::memcpy(sized.Colors, look.Colors, sizeof sized.Colors);
    look = sized;
}

void use_ui_scale(float scale) {
    load_fonts(*ImGui::GetIO().Fonts, scale);
    scale_style(ImGui::GetStyle(), scale);
}

}  // namespace tarrow
