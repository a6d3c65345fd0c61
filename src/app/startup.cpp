/*
 * Builds the App in a fixed order: project size limit and fresh configuration, then the stored
 * settings, then the last project, then the theme. Settings that cannot be read yield default
 * values, so start-up goes on without them. The size limit is set first because reopening the last
 * project depends on it.
 */
#include "app/startup.h"

#include <iostream>

#include "app/project_io.h"
#include "app/settings.h"
#include "model/legacy.h"
#include "platform/files.h"

namespace tarrow {

namespace {

// The settings file, or the defaults when it cannot be found, read or used.
AppSettings read_settings_or_defaults() {
    const auto path = settings_path();
    if (!path) return {};
    const auto text = read_utf8_file(path.value(), kMaxSettingsFileBytes);
    if (!text) return {};
    auto settings = read_app_settings(text.value());
    if (!settings) return {};
    return std::move(settings).value();
}

}  // namespace

std::unique_ptr<App> app_new(uint64_t max_project_file_bytes) {
    return app_new(read_desktop_look(), max_project_file_bytes);
}

std::unique_ptr<App> app_new(DesktopLook desktop, uint64_t max_project_file_bytes) {
    auto app = std::make_unique<App>();
    app->max_project_file_bytes = max_project_file_bytes;
    app->config_header = new_configuration();

    AppSettings settings = read_settings_or_defaults();
    // Must copy the style before apply_theme below overwrites its colours.
    app->system_visuals = system_look(ImGui::GetStyle(), desktop);
    app->recent_files = std::move(settings.recent_files);
    if (app->recent_files.size() > kMaxRecentFiles) app->recent_files.resize(kMaxRecentFiles);
    app->default_author = std::move(settings.default_author);
    app->theme_mode = settings.theme_mode;

    if (settings.last_opened_file) {
        // Refers into the local settings, not the App, so it stays valid while the App's recent
        // files and current file change.
        const std::filesystem::path& last = *settings.last_opened_file;
        if (!path_reachable(last)) {
            std::cout << "Last opened file no longer exists: " << last.native() << std::endl;
            std::erase_if(app->recent_files, [&](const std::filesystem::path& entry) { return entry == last; });
            app->current_file.reset();
            // Stores the shortened list, so the next start does not look for the missing file
            // again.
            save_settings(*app);
        } else {
            std::cout << "Auto-loading last configuration: " << last.native() << std::endl;
            load_configuration_from_path(*app, last);
        }
    }

    apply_theme(*app);
    return app;
}

}  // namespace tarrow
