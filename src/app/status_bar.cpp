/*
 * Draws the bar along the bottom edge of the main viewport. bottom_panel_contents places the
 * window and calls status_bar, which lays out the left-hand items from the left and then has
 * status_indicators put a second group against the right edge on the same line. The texts are
 * rebuilt from the App on each call, and clicks on the author or the routing summary go straight
 * to their commands.
 */
#include "app/status_bar.h"

#include <imgui.h>

#include <vector>

#include "app/icons.h"
#include "app/path_text.h"
#include "platform/utf8.h"
#include "app/shell_actions.h"
#include "app/visuals.h"
#include "app/widgets.h"
#include "check/routing_check.h"

namespace tarrow {

std::string configuration_item_text(const App& app) {
    const std::string& name = app.config_header.name;
    return name.empty() ? std::string("No configuration loaded") : "Configuration: " + name;
}

std::string author_item_text(const App& app) {
    const std::string& author = app.config_header.author;
    return author.empty() ? std::string("Author: (not set)") : "Author: " + author;
}

// No value means the item is left out altogether, unlike an unsaved configuration, which shows as
// "New file".
std::optional<std::string> file_item_text(const App& app) {
    if (!app.current_file) return std::string("New file");
    std::optional<std::string> name = final_name_component(*app.current_file);
    if (!name) return std::nullopt;
    return "File: " + display_path(*name);
}

namespace {

// One item of the right-hand group.
struct RightItem {
    std::string text;
    std::optional<ImVec4> color;  // theme text colour when none
    // An item that sets this needs a colour as well: the drawing loop dereferences `color` without
    // checking it.
    bool opens_routing_check = false;  // the routing summary reacts to clicks
};

void status_indicators(App& app, bool routing_clean) {
    // Listed from the right edge leftwards, drawn left to right.
    std::vector<RightItem> items;
    if (app.modified)
        items.push_back({icon_to_string(icon::warning) + " Unsaved changes", dark_or_light(0xFFAA00, 0xB45A00)});
    else
        items.push_back({icon_to_string(icon::check_circle) + "Saved", dark_or_light(0x50C878, 0x007800)});
    if (routing_clean)
        items.push_back({icon_to_string(icon::check_circle) + " No Routing Issues!", dark_or_light(0x50C878, 0x007800),
                         true});
    else
        items.push_back({icon_to_string(icon::warning) + " Routing Issues", dark_or_light(0xB48C00, 0xA07800), true});
    if (std::optional<std::string> file = file_item_text(app)) items.push_back({std::move(*file), std::nullopt});

    const ImGuiStyle& style = ImGui::GetStyle();
    // Each separator takes one item spacing on both sides plus its line.
    const float separator_width = 2.0f * style.ItemSpacing.x + 1.0f;
    float total = 0.0f;
    for (const RightItem& item : items) total += ui::text_width(item.text);
    // The save state and the routing summary are always in the list, so the unsigned size() - 1
    // cannot wrap. Three items have two separators: at an item spacing of 8 each takes 17, adding
    // 34.
    total += separator_width * static_cast<float>(items.size() - 1);

    ImGui::SameLine();
    const float x = ImGui::GetWindowContentRegionMax().x - total;
    // Both positions are relative to the window. In a narrow window the left-hand items may
    // already reach past x; the cursor then stays put, so the groups do not overlap.
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
    // Testing before decrementing lets an unsigned index count down to 0. For three items k is 2,
    // 1, 0, with a separator after the first two.
    for (size_t k = items.size(); k-- > 0;) {
        const RightItem& item = items[k];
        if (item.opens_routing_check) {
            if (ui::clickable_colored_label(*item.color, item.text)) routing_check_command(app);
        } else if (item.color) {
            ui::colored_label(*item.color, item.text);
        } else {
            ui::label(item.text);
        }
        if (k > 0) ui::vertical_separator();
    }
}

void status_bar(App& app, bool routing_clean) {
    ui::label("Varno | Tarrow v1.0.41");
    ui::vertical_separator();
    ui::label(configuration_item_text(app));
    ui::vertical_separator();
    if (ui::clickable_label(author_item_text(app))) open_edit_author_dialog(app);
    ui::hover_text("Click to edit author");
    if (app.status_message) {
        ui::vertical_separator();
        ui::colored_label(rgb(0x3498DB), icon_to_string(icon::info) + " " + *app.status_message);
    }
    status_indicators(app, routing_clean);
}

}  // namespace

// One framed line plus the window padding above and below: a frame height of 19 and a padding of 8
// give 35.
float bottom_panel_height() {
    return ImGui::GetFrameHeight() + 2.0f * ImGui::GetStyle().WindowPadding.y;
}

void bottom_panel_contents(App& app, bool routing_clean, float height) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Measured from the viewport's own origin, which need not be zero. At a top of 0, a viewport
    // 720 high and a bar of 35 put the window at 685.
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, viewport->Pos.y + viewport->Size.y - height));
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x, height));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("##bottom_panel", nullptr, flags)) {
        // Lowers the text to where it would sit inside a framed widget, matching the frame height
        // that bottom_panel_height counts on.
        ImGui::AlignTextToFramePadding();
        status_bar(app, routing_clean);
    }
    // Dear ImGui requires End after every Begin, even one that returned false, so this stays
    // outside the condition.
    ImGui::End();
}

}  // namespace tarrow
