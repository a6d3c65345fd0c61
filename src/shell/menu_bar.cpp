/*
 * Draws the main menu bar and runs the action of a clicked item at once, in the middle of drawing.
 * top_panel_contents opens the bar, top_menu_bar goes through a table of menus, and each menu's
 * function draws its items. Items with a shortcut go through run_shortcut_action, the others call
 * run_command themselves, so an exception leaving either kind of action is reported. Code that
 * follows an item must expect the App to have changed already.
 */
#include "shell/menu_bar.h"

#include <imgui.h>

#include "app/project_io.h"
#include "platform/utf8.h"
#include "shell/command_guard.h"
#include "shell/path_text.h"
#include "shell/shell_actions.h"
#include "ui/widgets.h"

namespace tarrow {

// The whole path is compared, not just the shown name. With /a/x.json open, the entry /a/x.json at
// position 0 reads "✅ x.json", while /b/x.json there reads plain "x.json".
std::string recent_file_caption(const std::filesystem::path& entry, size_t position,
                                const std::optional<std::filesystem::path>& current_file) {
    std::optional<std::string> name = final_name_component(entry);
    // The toolkit draws UTF-8 text, so a name in other bytes is replaced instead of passed on.
    std::string shown = (name && is_valid_utf8(*name)) ? std::move(*name) : std::string("Unknown");
    // Only the first entry is compared: once the open file's entry has left
    // the list, nothing is marked.
    if (position == 0 && current_file && *current_file == entry) return "✅ " + shown;
    return shown;
}

// The caption names the mode a click leads to, not the present one: in Dark it offers Light Mode.
const char* theme_item_caption(ThemeMode mode) {
    return mode == ThemeMode::Dark ? "☀ Light Mode" : "🌙 Dark Mode";
}

namespace {

// An item with a shortcut runs the same action as the shortcut.
void shortcut_item(App& app, FrameContext& ctx, const ShortcutTable& shortcuts, const char* caption,
                   ShortcutAction action) {
    // An action missing from the table gets an empty shortcut text, and its item still works by
    // click.
    if (ui::menu_item(caption, shortcut_text_for(shortcuts, action))) run_shortcut_action(app, ctx, action);
}

void show_recent_files_menu(App& app) {
    if (app.recent_files.empty()) {
        ui::label("No recent files");
        return;
    }
    // Walk copies: a click removes an entry or moves a loaded one to the front.
    const std::vector<std::filesystem::path> entries = app.recent_files;
    const std::optional<std::filesystem::path> current = app.current_file;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Files of the same name in different folders have the same caption; the index keeps their
        // toolkit IDs apart.
        ImGui::PushID(static_cast<int>(i));
        if (ui::menu_item_outside_text(recent_file_caption(entries[i], i, current)))
            run_command([&] { open_recent_file(app, entries[i]); });
        ImGui::PopID();
    }
    // This asks the live list, not the copy: when the click above dropped the only entry because
    // its file was gone, there is nothing left to clear.
    if (!app.recent_files.empty()) {
        ImGui::Separator();
        if (ui::menu_item("Clear Recent Files")) run_command([&] { clear_recent_files(app); });
    }
}

void show_file_menu(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    using A = ShortcutAction;
    shortcut_item(app, ctx, shortcuts, "New Configuration", A::NewConfiguration);
    shortcut_item(app, ctx, shortcuts, "Load Configuration", A::OpenConfiguration);
    shortcut_item(app, ctx, shortcuts, "Save Configuration", A::Save);
    shortcut_item(app, ctx, shortcuts, "Save As...", A::SaveAs);
    ImGui::Separator();
    // EndMenu belongs inside the condition, since the toolkit wants it only after a menu that did
    // open.
    if (ui::begin_menu("Recent Files")) {
        show_recent_files_menu(app);
        ImGui::EndMenu();
    }
    shortcut_item(app, ctx, shortcuts, "Rename Configuration", A::Rename);
    // Edit Author has no ShortcutAction, so it needs its own run_command to have exceptions
    // reported.
    if (ui::menu_item("Edit Author")) run_command([&] { open_edit_author_dialog(app); });
    ImGui::Separator();
    shortcut_item(app, ctx, shortcuts, "Export to JSON", A::ExportJson);
    shortcut_item(app, ctx, shortcuts, "Export to CSV", A::ExportCsv);
    shortcut_item(app, ctx, shortcuts, "Export to Excel", A::ExportExcel);
    shortcut_item(app, ctx, shortcuts, "Export to PDF", A::ExportPdf);
    shortcut_item(app, ctx, shortcuts, "Export report (HTML)", A::ExportHtml);
    ImGui::Separator();
    shortcut_item(app, ctx, shortcuts, "Quit", A::Quit);
}

void show_tools_menu(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    shortcut_item(app, ctx, shortcuts, "Routing Check", ShortcutAction::RoutingCheck);
    shortcut_item(app, ctx, shortcuts, "Buzz Out Check", ShortcutAction::BuzzOut);
}

void show_view_menu(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    shortcut_item(app, ctx, shortcuts, "Toggle Matrix View", ShortcutAction::ToggleMatrixView);
    ImGui::Separator();
    shortcut_item(app, ctx, shortcuts, theme_item_caption(app.theme_mode), ShortcutAction::ToggleTheme);
}

void show_help_menu(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    if (ui::menu_item("Check for Updates...")) run_command([&] { check_for_updates(app); });
    ImGui::Separator();
    shortcut_item(app, ctx, shortcuts, "About", ShortcutAction::About);
}

void config_name_label(const App& app) {
    const std::string text = "Configuration: " + app.config_header.name;
    // Right end of the bar.
    const float width = ui::text_width(text);
    // With the right edge at 800 and a text 200 wide, the label starts at 600. At a right edge of
    // 400 it would start at 200; if the menus already reach 250, the cursor stays there and the
    // label follows them instead of covering them.
    const float x = ImGui::GetWindowContentRegionMax().x - width;
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
    ui::label(text);
}

void top_menu_bar(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    // The order of the rows is the order of the menus from left to right.
    static constexpr struct {
        const char* title;
        void (*show)(App&, FrameContext&, const ShortcutTable&);
    } kMenus[] = {
        {"File", show_file_menu},
        {"Tools", show_tools_menu},
        {"View", show_view_menu},
        {"Help", show_help_menu},
    };
    for (const auto& menu : kMenus) {
        if (ui::begin_menu(menu.title)) {
            menu.show(app, ctx, shortcuts);
            ImGui::EndMenu();
        }
    }
    // Drawn last, because the label compares its place with the cursor position the menus leave
    // behind.
    config_name_label(app);
}

}  // namespace

float top_panel_contents(App& app, FrameContext& ctx, const ShortcutTable& shortcuts) {
    float height = 0.0f;
    if (ImGui::BeginMainMenuBar()) {
        top_menu_bar(app, ctx, shortcuts);
        // Read before EndMainMenuBar, while the bar is still the current window. When the bar is
        // not drawn, the caller gets 0.
        height = ImGui::GetWindowHeight();
        ImGui::EndMainMenuBar();
    }
    return height;
}

}  // namespace tarrow
