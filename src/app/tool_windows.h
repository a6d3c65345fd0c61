#pragma once
// The floating tool windows (routing check results, Buzz Out, About, update
// check), drawn while their flags are set.

#include "app/app.h"

namespace tarrow {

// The Buzz Out window is drawn only when its position holds a source.
bool buzz_window_visible(const App& app);

void show_tool_windows(App& app);

}  // namespace tarrow
