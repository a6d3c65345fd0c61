#pragma once
// The per-user settings file: recent files, last opened file, theme and
// default author.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "model/result.h"
#include "platform/desktop_look.h"

namespace tarrow {

struct AppSettings {
    std::vector<std::filesystem::path> recent_files;
    std::optional<std::filesystem::path> last_opened_file;
    uint64_t max_recent_files = 0;  // read, never used: the list is always cut at 10
    ThemeMode theme_mode = ThemeMode::System;
    std::string default_author;
    bool operator==(const AppSettings&) const = default;
};

inline constexpr size_t kMaxRecentFiles = 10;

// The largest settings file read at start-up: ten paths and a name fit many
// times over.
inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t{1} << 20;

// settings.json in the per-user config folder (created with its parents), or
// the relative "settings.json" when no per-user folder can be found.
Result<std::filesystem::path> settings_path();

Result<AppSettings> read_app_settings(std::string_view text);
Result<std::string> write_app_settings(const AppSettings& settings);

// Writes the settings file from the App's mirror fields; reports a failed
// write on standard error. Never throws.
void save_settings(const App& app);

// Records a loaded or saved project file first in the recent files, makes it
// the current file and writes the settings. When it throws (out of memory),
// the App is as it was.
void add_recent_file(App& app, const std::filesystem::path& path);

// The look kept for the System theme: the toolkit's look at start-up, in the
// Light theme's colours when the desktop prefers a light look.
ImGuiStyle system_look(const ImGuiStyle& startup_look, DesktopLook desktop);

// Installs the look of app.theme_mode into the current ImGui context.
void apply_theme(const App& app);

// Dark -> Light, anything else -> Dark; applies and saves.
void toggle_theme(App& app);

}  // namespace tarrow
