#pragma once
// The bottom panel: title and version, configuration name and author, the
// status message, and from the right the save state, the routing summary and
// the current file.

#include <optional>
#include <string>

#include "app/app.h"

namespace tarrow {

// Fills the bottom panel of the given height at the bottom of the display.
// routing_clean: this frame's routing check found no issue.
void bottom_panel_contents(App& app, bool routing_clean, float height);

// Height the bottom panel takes.
float bottom_panel_height();

// The texts of the row, as shown.
std::string configuration_item_text(const App& app);
std::string author_item_text(const App& app);
// None when the current path has no final name component.
std::optional<std::string> file_item_text(const App& app);

}  // namespace tarrow
