#pragma once
// The four configuration dialogs: New Configuration, Rename Configuration,
// Edit Author and Unsaved Changes. Each is drawn while its flag is set.

#include "app/app.h"
#include "shell/frame.h"

namespace tarrow {

void new_configuration_window(App& app);
void rename_configuration_window(App& app);
void edit_author_window(App& app);
void unsaved_changes_window(App& app, FrameContext& ctx);

// All four, in this order, each only while open.
void show_configuration_dialogs(App& app, FrameContext& ctx);

}  // namespace tarrow
