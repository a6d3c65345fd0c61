#include "shell/status_bar.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/version.h"
#include "check/routing_check.h"
#include "platform/utf8.h"
#include "shell/path_text.h"
#include "shell/shell_actions.h"
#include "ui/icons.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

std::string configuration_item_text(const App& app) {
    const std::string& name = app.config_header.name;
    return name.empty() ? std::string("No configuration loaded") : "Configuration: " + name;
}

std::string author_item_text(const App& app) {
    const std::string& author = app.config_header.author;
    return author.empty() ? std::string("Author: (not set)") : "Author: " + author;
}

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
    bool clickable = false;  // the routing summary: a click runs the check
    bool may_shorten = false;  // outside text (a file name)
};

// Listed from the right edge leftwards.
std::vector<RightItem> right_items(const App& app, bool routing_clean) {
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
    if (std::optional<std::string> file = file_item_text(app))
        items.push_back({std::move(*file), std::nullopt, false, app.current_file.has_value()});
    return items;
}

// The width every one of `widths` is cut down to so that together they take
// at most `budget`: the longest are cut first, to one common width, and what
// fits stays whole. None when all fit.
std::optional<float> common_width_cap(std::vector<float> widths, float budget) {
    float total = 0.0f;
    for (float w : widths) total += w;
    if (total <= budget) return std::nullopt;
    std::sort(widths.begin(), widths.end());
    float remaining = std::max(0.0f, budget);
    for (size_t k = 0; k < widths.size(); ++k) {
        const float share = remaining / static_cast<float>(widths.size() - k);
        if (widths[k] > share) return share;
        remaining -= widths[k];
    }
    return std::nullopt;  // not reached: the widths exceed the budget
}

// Shortens the display of the texts that come from the configuration and
// the file (name, author, status message, file name) so that the whole row
// fits, the save state and the file item included.
void fit_row(std::vector<std::string*> texts, float fixed_width, float row_width) {
    std::vector<float> widths;
    for (const std::string* text : texts) widths.push_back(ui::text_width(*text));
    const std::optional<float> cap = common_width_cap(widths, row_width - fixed_width);
    if (!cap) return;
    for (size_t k = 0; k < texts.size(); ++k)
        if (widths[k] > *cap) *texts[k] = ui::fit_text(*texts[k], *cap);
}

void status_indicators(App& app, const std::vector<RightItem>& items, float total) {
    ImGui::SameLine();
    const float x = ImGui::GetWindowContentRegionMax().x - total;
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
    for (size_t k = items.size(); k-- > 0;) {
        const RightItem& item = items[k];
        if (item.clickable) {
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
    static const std::string program_item = std::string("Varno | Tarrow v") + kProgramVersion;
    std::string name = configuration_item_text(app);
    std::string author = author_item_text(app);
    std::optional<std::string> message;
    if (app.status_message) message = icon_to_string(icon::info) + " " + *app.status_message;
    std::vector<RightItem> right = right_items(app, routing_clean);

    const ImGuiStyle& style = ImGui::GetStyle();
    // Each separator takes one item spacing on both sides plus its line; the
    // two groups keep at least one item spacing between them.
    const float separator_width = 2.0f * style.ItemSpacing.x + 1.0f;
    const size_t separators = (message ? 3 : 2) + right.size() - 1;
    float fixed =
        ui::text_width(program_item) + separator_width * static_cast<float>(separators) + style.ItemSpacing.x;
    std::vector<std::string*> shortenable{&name, &author};
    if (message) shortenable.push_back(&*message);
    for (RightItem& item : right) {
        if (item.may_shorten)
            shortenable.push_back(&item.text);
        else
            fixed += ui::text_width(item.text);
    }
    fit_row(shortenable, fixed, ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX());

    ui::label(program_item);
    ui::vertical_separator();
    ui::label(name);
    ui::vertical_separator();
    if (ui::clickable_label(author)) open_edit_author_dialog(app);
    ui::hover_text("Click to edit author");
    if (message) {
        ui::vertical_separator();
        ui::colored_label(rgb(0x3498DB), *message);
    }
    float right_width = separator_width * static_cast<float>(right.size() - 1);
    for (const RightItem& item : right) right_width += ui::text_width(item.text);
    status_indicators(app, right, right_width);
}

}  // namespace

float bottom_panel_height() {
    return ImGui::GetFrameHeight() + 2.0f * ImGui::GetStyle().WindowPadding.y;
}

void bottom_panel_contents(App& app, bool routing_clean, float height) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, viewport->Pos.y + viewport->Size.y - height));
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x, height));
    // The keyboard starts in the editor, not here.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("##bottom_panel", nullptr, flags)) {
        ImGui::AlignTextToFramePadding();
        status_bar(app, routing_clean);
    }
    ImGui::End();
}

}  // namespace tarrow
