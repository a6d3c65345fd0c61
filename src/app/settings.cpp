#include "app/settings.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>

#include "app/error_report.h"
#include "platform/files.h"
#include "platform/user_dirs.h"
#include "platform/utf8.h"
#include "ui/visuals.h"

namespace tarrow {

namespace fs = std::filesystem;

Result<fs::path> settings_path() {
    const auto folder = user_config_dir();
    if (!folder) return fs::path("settings.json");
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) return Error{ec.message()};
    return *folder / "settings.json";
}

namespace {

bool representable(const fs::path& path) { return is_valid_utf8(path.native()); }

// What the settings file holds of the App. JSON holds text only: the paths
// that are not UTF-8 are left out, and `left_out` counts them (a path that
// is both a recent file and the last opened one, once).
struct SettingsToWrite {
    AppSettings settings;
    size_t left_out = 0;
};

SettingsToWrite settings_to_write(const App& app) {
    SettingsToWrite out;
    AppSettings& settings = out.settings;
    settings.recent_files.reserve(app.recent_files.size());
    for (const fs::path& path : app.recent_files) {
        if (representable(path))
            settings.recent_files.push_back(path);
        else
            ++out.left_out;
    }
    if (app.current_file && representable(*app.current_file)) {
        settings.last_opened_file = app.current_file;
    } else if (app.current_file && std::find(app.recent_files.begin(), app.recent_files.end(),
                                             *app.current_file) == app.recent_files.end()) {
        ++out.left_out;
    }
    settings.max_recent_files = kMaxRecentFiles;
    settings.theme_mode = app.theme_mode;
    settings.default_author = app.default_author;
    return out;
}

void write_settings_file(const App& app) {
    const auto path = settings_path();
    if (!path) return;

    const SettingsToWrite to_write = settings_to_write(app);
    const auto text = write_app_settings(to_write.settings);
    if (!text) {
        report_error("Failed to save app settings: ", text.error());
        return;
    }

    const Status written = write_file_atomic(path.value(), text.value());
    if (!written) {
        report_error("Failed to save app settings: ", written.error());
        return;
    }
    if (to_write.left_out == 1)
        report_error("App settings saved without 1 file path that is not valid UTF-8");
    else if (to_write.left_out > 1)
        report_error("App settings saved without " + std::to_string(to_write.left_out) +
                      " file paths that are not valid UTF-8");
}

}  // namespace

void save_settings(const App& app) {
    try {
        write_settings_file(app);
    } catch (const std::exception& e) {
        // Out of memory: the settings file stays as it was.
        report_error("Failed to save app settings: ", e.what());
    }
}

void add_recent_file(App& app, const fs::path& added) {
    // The new list is built aside (`added` may be one of its entries), so
    // that running out of memory leaves the App as it was.
    std::vector<fs::path> recent;
    recent.reserve(kMaxRecentFiles);
    recent.push_back(added);
    // fs::path equality compares component by component.
    for (const fs::path& entry : app.recent_files)
        if (recent.size() < kMaxRecentFiles && entry != added) recent.push_back(entry);
    std::optional<fs::path> current{added};
    app.recent_files = std::move(recent);
    app.current_file = std::move(current);
    save_settings(app);
}

namespace {

// The Light theme's colours, also the System theme's on a desktop that
// prefers a light look.
void set_light_colors(ImGuiStyle& look) { ImGui::StyleColorsLight(&look); }

}  // namespace

ImGuiStyle system_look(const ImGuiStyle& startup_look, DesktopLook desktop) {
    ImGuiStyle look = startup_look;
    if (desktop == DesktopLook::Light) set_light_colors(look);
    return look;
}

void apply_theme(const App& app) {
    ImGuiStyle& style = ImGui::GetStyle();
    // The theme replaces the colours as a whole; sizes, spacing and rounding
    // stay as they are.
    ImGuiStyle look = style;
    switch (app.theme_mode) {
        case ThemeMode::System:
            look = app.system_visuals;
            break;
        case ThemeMode::Light:
            set_light_colors(look);
            break;
        case ThemeMode::Dark:
            ImGui::StyleColorsDark(&look);
            break;
    }
    make_window_backgrounds_opaque(look.Colors);
    set_widget_text_color(look.Colors);
    std::memcpy(style.Colors, look.Colors, sizeof style.Colors);
}

void toggle_theme(App& app) {
    app.theme_mode = app.theme_mode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark;
    apply_theme(app);
    save_settings(app);
}

}  // namespace tarrow
