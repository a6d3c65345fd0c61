#pragma once
// The four configuration dialogs: New Configuration, Rename Configuration,
// Edit Author and Unsaved Changes. Each is drawn while its flag is set.

#include "app/app.h"
#include "shell/frame.h"

namespace tarrow {

// All four, in this order, each only while open.
void show_configuration_dialogs(App& app, FrameContext& ctx);

}  // namespace tarrow
