#pragma once
// The "Check for Updates" window: what the last check or install found, and
// the buttons to check again, install a found release or close.

#include "app/app.h"

namespace tarrow {

// The window, while update_window_open is set.
void show_update_window(App& app);

// Its content for the current state, then its row of buttons.
void update_window_body(const UpdateState& state);
void update_window_buttons(App& app);

}  // namespace tarrow
