#pragma once
// Drawing pieces shared by the routing check and Buzz Out windows.

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tarrow::check_ui {

// A heading: the label in the larger face.
void heading(std::string_view text);
// A label in the bold face and a colour of its own.
void strong_colored_label(const ImVec4& color, std::string_view text);
// A push button of white text on a coloured fill.
bool filled_button(std::string_view caption, const ImVec4& fill);
// Empty vertical space, in points.
void vertical_space(float points);

// A vertical scroll area of `rows` one-line rows, as high as they need plus
// `extra_height` and at most `max_height` (in pixels), drawing only the rows
// in view:
// draw_row(i) for each. The area takes the full available width.
template <class DrawRow>
void scrolled_rows(const char* id, size_t rows, float max_height, float extra_height, DrawRow draw_row) {
    const float row_height = ImGui::GetTextLineHeightWithSpacing();
    const float height = std::min(max_height, static_cast<float>(rows) * row_height + extra_height);
    if (ImGui::BeginChild(id, ImVec2(0.0f, height))) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(rows), row_height);
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) draw_row(static_cast<size_t>(i));
        clipper.End();
        if (extra_height > 0.0f) ImGui::Dummy(ImVec2(0.0f, extra_height));
    }
    ImGui::EndChild();
}

}  // namespace tarrow::check_ui
