#pragma once
// Building the application object at start-up.

#include <memory>

#include "app/app.h"
#include "platform/desktop_look.h"

namespace tarrow {

// Reads the settings (defaults on any failure), keeps the current ImGui
// style, in the light colours when the desktop prefers them, as the System
// look, reopens the last file when the settings name one and applies the
// theme. Needs a current ImGui context.
std::unique_ptr<App> app_new(DesktopLook desktop);

// The same with the desktop's look asked of the desktop, which takes a short
// while at most (kDesktopLookWait).
std::unique_ptr<App> app_new();

}  // namespace tarrow
