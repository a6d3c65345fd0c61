#include "ui/visuals.h"

namespace tarrow {

bool visuals_are_dark() {
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const float luminance = 0.2126f * bg.x + 0.7152f * bg.y + 0.0722f * bg.z;
    return luminance < 0.5f;
}

ImVec4 rgb(uint32_t hex) {
    return ImVec4(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

ImVec4 dark_or_light(uint32_t dark, uint32_t light) { return rgb(visuals_are_dark() ? dark : light); }

ImVec4 look_color(LookColor color) { return dark_or_light(color.dark, color.light); }

void make_window_backgrounds_opaque(ImVec4 (&colors)[ImGuiCol_COUNT]) {
    // Child areas keep their clear background: they lie inside an opaque window.
    colors[ImGuiCol_WindowBg].w = 1.0f;
    colors[ImGuiCol_PopupBg].w = 1.0f;
}

}  // namespace tarrow
