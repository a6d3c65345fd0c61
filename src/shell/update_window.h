#pragma once
// The update check as the user meets it: the answers of its workers applied
// at the start of a frame, and the "Check for Updates" window with what the
// last check or install found and the buttons to check again, install a
// found release or close.

#include "app/app.h"
#include "shell/frame.h"

namespace tarrow {

// Applies whatever the workers have sent since the last frame. Once the
// installer has started, the window is asked to close the normal way
// (through Unsaved Changes when there are unsaved changes).
void poll_update_channels(App& app, FrameContext& ctx);

// The window, while update_window_open is set.
void show_update_window(App& app);

}  // namespace tarrow
