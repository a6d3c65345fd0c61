// Placeholder until the settings file lands.
#include "app/settings.h"

namespace tarrow {

Result<std::filesystem::path> settings_path() { return std::filesystem::path("settings.json"); }
void save_settings(const App&) {}
void add_recent_file(App& app, const std::filesystem::path& path) { app.current_file = path; }
void apply_theme(const App&) {}
void toggle_theme(App& app) { app.theme_mode = app.theme_mode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark; }

}  // namespace tarrow
