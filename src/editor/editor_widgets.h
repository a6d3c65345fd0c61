#pragma once
// Widgets both columns of the routing editor use.

#include <imgui.h>

#include <string_view>

#include "ui/scale.h"

namespace tarrow {

// A button showing only the glyph, with a hover text; true when clicked.
bool icon_button(char32_t glyph, std::string_view hover);

// The header of a collapsible section: a button showing expand_less while
// open and expand_more while closed, then the header text. A click flips
// `open` and stores it at once under `flag_id` in the current window's
// memory, so the section follows in the same frame.
void collapsible_header_toggle(bool& open, ImGuiID flag_id, std::string_view header_text);

// A column's scroll area: a bordered child region under the fixed `id` that
// takes the space left, padded by 6 and rounded like the frames; `contents`
// draws in it while it is visible.
template <class Contents>
void column_scroll_area(const char* id, Contents&& contents) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, pt(6, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, ImGui::GetStyle().FrameRounding);
    const bool visible = ImGui::BeginChild(id, ImVec2(0, 0), true);
    ImGui::PopStyleVar(2);
    if (visible) contents();
    ImGui::EndChild();
}

}  // namespace tarrow
