/*
 * Picks colours by the brightness of the window background, read from the current style or from a
 * look passed in. Normal text gives way to a pushed text colour, while the setters change a look's
 * own colour table.
 */
#include "ui/visuals.h"

#include <imgui_internal.h>

namespace tarrow {

namespace {

// Whether code around the text being drawn has set the text colour.
bool text_color_set_around() {
    // A text colour may lie under other pushed colours, so the whole stack is searched.
    for (const ImGuiColorMod& pushed : GImGui->ColorStack)
        if (pushed.Col == ImGuiCol_Text) return true;
    return false;
}

}  // namespace

bool look_is_dark(const ImVec4 (&colors)[ImGuiCol_COUNT]) {
    const ImVec4 bg = colors[ImGuiCol_WindowBg];
    // Green counts most and blue least; alpha is ignored. A background of 0xF0F0F0 gives about
    // 0.94, so it is light.
    const float luminance = 0.2126f * bg.x + 0.7152f * bg.y + 0.0722f * bg.z;
    return luminance < 0.5f;
}

bool visuals_are_dark() { return look_is_dark(ImGui::GetStyle().Colors); }

ImVec4 rgb(uint32_t hex) {
    return ImVec4(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

ImVec4 dark_or_light(uint32_t dark, uint32_t light) { return rgb(visuals_are_dark() ? dark : light); }

ImVec4 look_color(LookColor color) { return dark_or_light(color.dark, color.light); }

ImVec4 normal_text_color() {
    // The style's own text colour is meant for widget captions, so it serves here only when
    // pushed.
    if (text_color_set_around()) return ImGui::GetStyleColorVec4(ImGuiCol_Text);
    return look_color(kNormalTextColor);
}

ImVec4 strong_text_color() { return look_color(kStrongTextColor); }

void set_widget_text_color(ImVec4 (&colors)[ImGuiCol_COUNT]) {
    colors[ImGuiCol_Text] = rgb(look_is_dark(colors) ? kWidgetTextColor.dark : kWidgetTextColor.light);
}

void make_window_backgrounds_opaque(ImVec4 (&colors)[ImGuiCol_COUNT]) {
    // Child areas keep their clear background: they lie inside an opaque window.
    colors[ImGuiCol_WindowBg].w = 1.0f;
    colors[ImGuiCol_PopupBg].w = 1.0f;
}

}  // namespace tarrow
