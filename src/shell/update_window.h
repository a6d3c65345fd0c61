#pragma once
// The "Check for Updates" window: what the last update check or install
// found (their answers come in with shell/job_answers.h) and the buttons to
// check again, install a found release or close.

#include "app/app.h"

namespace tarrow {

// The window, while update_window_open is set.
void show_update_window(App& app);

}  // namespace tarrow
