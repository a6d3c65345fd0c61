#pragma once
// Building the application object at start-up.

#include <memory>

#include "app/app.h"

namespace tarrow {

// Reads the settings (defaults on any failure), copies the current ImGui
// style as the System look, reopens the last file when the settings name one
// and applies the theme. Needs a current ImGui context.
std::unique_ptr<App> app_new();

}  // namespace tarrow
