#include "app/settings.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <system_error>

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

}  // namespace

namespace {

void write_settings_file(const App& app) {
    const auto path = settings_path();
    if (!path) return;

    AppSettings settings;
    settings.recent_files = app.recent_files;
    settings.last_opened_file = app.current_file;
    settings.max_recent_files = kMaxRecentFiles;
    settings.theme_mode = app.theme_mode;
    settings.default_author = app.default_author;

    // JSON holds text only: a path that is not UTF-8 cannot be written.
    if (!std::all_of(settings.recent_files.begin(), settings.recent_files.end(), representable)) return;
    if (settings.last_opened_file && !representable(*settings.last_opened_file)) return;

    const auto text = write_app_settings(settings);
    if (!text) return;

    const Status written = write_file_atomic(path.value(), text.value());
    if (!written) std::cerr << "Failed to save app settings: " << written.error() << std::endl;
}

}  // namespace

void save_settings(const App& app) {
    try {
        write_settings_file(app);
    } catch (const std::exception& e) {
        // Out of memory: the settings file stays as it was.
        std::cerr << "Failed to save app settings: " << e.what() << std::endl;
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
            ImGui::StyleColorsLight(&look);
            break;
        case ThemeMode::Dark:
            ImGui::StyleColorsDark(&look);
            break;
    }
    make_window_backgrounds_opaque(look.Colors);
    std::memcpy(style.Colors, look.Colors, sizeof style.Colors);
}

void toggle_theme(App& app) {
    app.theme_mode = app.theme_mode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark;
    apply_theme(app);
    save_settings(app);
}

}  // namespace tarrow
