#pragma once
// The floating tool windows (routing check results, Buzz Out, About, update
// check), drawn while their flags are set.

#include "app/app.h"

namespace tarrow {

void show_tool_windows(App& app);

}  // namespace tarrow
