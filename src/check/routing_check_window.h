#pragma once
// The "Routing Check Results" window: the issue list of the last check that
// the user asked for, with "Close" and "Refresh Check".

#include "app/app.h"

namespace tarrow {

// Draws the window while routing_check_open is set.
void show_routing_check_window(App& app);

// `from_top`: a new list, shown from its first line.
void routing_check_window_body(App& app, bool from_top);
void routing_check_window_buttons(App& app);

}  // namespace tarrow
