/*
 * Draws labels and buttons through the ui helpers with a font or colours of their own, popping
 * every pushed colour before returning so that later widgets are unaffected.
 */
#include "check/check_ui.h"

#include "ui/fonts.h"
#include "ui/scale.h"
#include "ui/widgets.h"

namespace tarrow::check_ui {

void heading(std::string_view text) { ui::label_in_font(fonts().heading, text); }

void strong_colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ui::label_in_font(fonts().bold, text);
    ImGui::PopStyleColor();
}

bool filled_button(std::string_view caption, const ImVec4& fill) {
    // One fill for all three states keeps the colour unchanged on hover and press. PopStyleColor
    // must match these four pushes.
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    const bool clicked = ui::button(caption);
    ImGui::PopStyleColor(4);
    return clicked;
}

void vertical_space(float points) { ImGui::Dummy(pt(0.0f, points)); }

}  // namespace tarrow::check_ui
