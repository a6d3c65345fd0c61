/*
 * Draws the stored result of the last routing check and offers to close the window or run the
 * check again. The check itself does not run while drawing: the body reads routing_check_issues,
 * and routing_check_command replaces that list. The routing_check_results_new flag passes from the
 * command to the next drawn frame, where it resets the scroll positions once.
 */
#include "check/routing_check_window.h"

#include <imgui_internal.h>

#include "check/check_ui.h"
#include "check/routing_check.h"
#include "ui/icons.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

void show_routing_check_window(App& app) {
    if (!app.routing_check_open) return;
    ImGui::SetNextWindowSize(pt(600.0f, 0.0f), ImGuiCond_FirstUseEver);
    // A new list starts at its top, wherever the last one was left.
    const bool from_top = app.routing_check_results_new;
    if (from_top) ImGui::SetNextWindowScroll(ImVec2(0.0f, 0.0f));
    if (ImGui::Begin("Routing Check Results", nullptr, ImGuiWindowFlags_NoCollapse)) {
        // Cleared before the body runs, because "Refresh Check" in the body sets it again for the
        // next frame; clearing it afterwards would lose that request. While Begin returns false
        // the flag stays set.
        app.routing_check_results_new = false;
        routing_check_window_body(app, from_top);
    }
    // ImGui needs End after Begin whatever Begin returned.
    ImGui::End();
}

void routing_check_window_body(App& app, bool from_top) {
    ui::label("Audio Routing Validation:");
    ImGui::Separator();
    const std::vector<std::string>& issues = app.routing_check_issues;
    if (!issues.empty()) {
        ui::colored_label(look_color(kRoutingIssuesHeadingColor), icon_to_string(icon::warning) + " Routing Issues:");
        // The earlier scroll request was used up by the outer window; this one is for the next
        // window begun, the list's own area.
        if (from_top) ImGui::SetNextWindowScroll(ImVec2(0.0f, 0.0f));
        check_ui::scrolled_rows("##routing_issues", issues.size(), pt(300.0f), 0.0f,
                                [&](size_t i) { ui::label(issues[i]); });
    } else {
        ui::colored_label(dark_or_light(0x50C878, 0x007800),
                          icon_to_string(icon::check_circle) + " No Routing Issues!");
        ui::wrapped_label(
            "All available audio sources (MADI, Dante, Waves, Milan, AES, Embedded) are validly assigned.");
    }
    ImGui::Separator();
    routing_check_window_buttons(app);
}

void routing_check_window_buttons(App& app) {
    if (ui::button("Close")) app.routing_check_open = false;
    ImGui::SameLine();
    // The command replaces the list that the rows refer to, so the buttons come after the rows
    // have been drawn.
    if (ui::button("Refresh Check")) routing_check_command(app);
}

}  // namespace tarrow
