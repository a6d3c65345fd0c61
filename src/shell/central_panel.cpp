/*
 * Fills the space between the top and bottom panels with a switch button and, below it, either the
 * matrix view or the scrolling routing editor. app.matrix_view_enabled alone chooses between them.
 * The button is handled before the choice is made, so a click shows the other view in the same
 * frame.
 */
#include "shell/central_panel.h"

#include <imgui.h>

#include "editor/matrix_view.h"
#include "editor/routing_editor.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// The caption names the view a click leads to, not the one shown.
void view_switch_button(bool& matrix_view_enabled) {
    if (matrix_view_enabled) {
        if (ui::button(icon_to_string(icon::route) + " Allocation View")) matrix_view_enabled = false;
    } else {
        if (ui::button(icon_to_string(icon::dialpad) + " Matrix View")) matrix_view_enabled = true;
    }
}

void editor_scroll_contents(App& app) {
    // Keeps the editor's remembered widget states apart from the rest.
    ImGui::PushID("audio_allocation_ui");
    show_routing_editor(app);
    ImGui::PopID();
}

}  // namespace

void central_panel_contents(App& app, float top, float bottom_height) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, viewport->Pos.y + top));
    // Position and size are set anew each frame, so the panel follows the main window and the
    // heights passed in.
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x, viewport->Size.y - top - bottom_height));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##central_panel", nullptr, flags)) {
        view_switch_button(app.matrix_view_enabled);
        ImGui::Separator();
        if (app.matrix_view_enabled) {
            show_matrix_view(app);
        } else {
            if (ImGui::BeginChild("##editor_scroll", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar))
                editor_scroll_contents(app);
            // Due also when BeginChild returned false, like End below.
            ImGui::EndChild();
        }
    }
    ImGui::End();
}

}  // namespace tarrow
