#pragma once
// The menu bar at the top of the window: File, Tools, View and Help, and the
// configuration name at the right end. It shows the shortcut texts but does
// not react to the keys; the per-frame update does.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "shell/frame.h"
#include "shell/shortcuts.h"

namespace tarrow {

// Draws the bar; returns its height so the panels below can be placed.
float top_panel_contents(App& app, FrameContext& ctx, const ShortcutTable& shortcuts);

// Caption of a Recent Files entry: its file name, "Unknown" when it has none
// or the name is not UTF-8, marked "✅ " when it is the first entry and is
// the open file.
std::string recent_file_caption(const std::filesystem::path& entry, size_t position,
                                const std::optional<std::filesystem::path>& current_file);

// Caption of the theme item.
const char* theme_item_caption(ThemeMode mode);

}  // namespace tarrow
