/*
 * Turns the alternative held in app.update_state into text and button presses into calls on the
 * app, both inside one ImGui window. The text is drawn before the buttons, so a state changed by a
 * press shows from the next frame on. No result is kept here: each frame reads the state afresh.
 */
#include "shell/update_window.h"

#include <imgui.h>

#include <cfloat>

#include "app/update_check.h"
#include "ui/fonts.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// In points.
constexpr float kWindowWidth = 420.0f;
constexpr float kSeparatorSpacing = 6.0f;

// Texts from outside wrap at the window's width, which is fixed; the height
// follows, so a long reason (a status, a limit, a signature) reads in full.
void failure(std::string_view headline, const std::string& text) {
    ui::colored_label(rgb(0xFF0000), headline);
    ui::wrapped_label(text);
}

// Date and notes are optional: a release with neither shows just its version line, without the
// separator.
void available(const UpdateRelease& release) {
    ui::wrapped_label("Update available: " + release.release_version);
    if (release.release_date) ui::label_in_font(fonts().small, "Published: " + *release.release_date);
    if (release.release_notes) {
        ui::separator(pt(kSeparatorSpacing));
        ui::label("Release notes:");
        ui::wrapped_label(*release.release_notes);
    }
}

bool button(std::string_view caption, bool enabled) {
    // Begin and End must stay paired, as ImGui stacks disabled states. A disabled button takes no
    // click, so callers act on the result without testing `enabled` again.
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ui::button(caption);
    ImGui::EndDisabled();
    return clicked;
}

// The window's content for the current state, then its row of buttons.
void update_window_body(const UpdateState& state) {
    // The final else takes the one alternative not named before it; a new alternative needs its
    // own branch, or it ends there and must have an `error`.
    std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, update::Idle>) ui::label("Ready to check for updates.");
            else if constexpr (std::is_same_v<S, update::Checking>) ui::label("Checking for updates...");
            else if constexpr (std::is_same_v<S, update::Available>) available(s.release);
            else if constexpr (std::is_same_v<S, update::UpToDate>) ui::label("You're up to date.");
            else if constexpr (std::is_same_v<S, update::CheckFailed>) failure("Update check failed.", s.error);
            else if constexpr (std::is_same_v<S, update::Installing>) ui::label("Installing update...");
            else if constexpr (std::is_same_v<S, update::Installed>) ui::label("Update installed. Restart the app to finish.");
            else failure("Update install failed.", s.error);
        },
        state);
}

void update_window_buttons(App& app) {
    const bool checking = std::holds_alternative<update::Checking>(app.update_state);
    const bool can_install = std::holds_alternative<update::Available>(app.update_state);
    if (button("Check Now", !checking)) start_update_check(app, true);
    ImGui::SameLine();
    if (button("Install Update", can_install)) start_update_install(app);
    ImGui::SameLine();
    if (ui::button("Close")) app.update_window_open = false;
}

}  // namespace

void show_update_window(App& app) {
    if (!app.update_window_open) return;
    ImGui::SetNextWindowSizeConstraints(ImVec2(pt(kWindowWidth), 0.0f), ImVec2(pt(kWindowWidth), FLT_MAX));
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5 puts the window's middle on the centre whatever its height; after appearing
    // it stays where the user drags it.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::Begin("Check for Updates", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) {
        update_window_body(app.update_state);
        ui::separator(pt(kSeparatorSpacing));
        update_window_buttons(app);
    }
    // ImGui requires End even when Begin returned false.
    ImGui::End();
}

}  // namespace tarrow
