#pragma once
// Building the application object at start-up.

#include <cstdint>
#include <memory>

#include "app/app.h"
#include "platform/desktop_look.h"

namespace tarrow {

// Reads the settings (defaults on any failure), keeps the current ImGui
// style, in the light colours when the desktop prefers them, as the System
// look, reopens the last file when the settings name one and applies the
// theme. Needs a current ImGui context. The App holds project files to
// `max_project_file_bytes` (App::max_project_file_bytes), the reopened one
// included.
std::unique_ptr<App> app_new(DesktopLook desktop, uint64_t max_project_file_bytes = kMaxProjectFileBytes);

// The same with the desktop's look asked of the desktop, which takes a short
// while at most (kDesktopLookWait).
std::unique_ptr<App> app_new(uint64_t max_project_file_bytes = kMaxProjectFileBytes);

}  // namespace tarrow
