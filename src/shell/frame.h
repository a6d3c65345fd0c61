#pragma once
// One frame of the program: what the window hands in and what it gets back.

#include "app/app.h"

namespace tarrow {

struct FrameContext {
    MonotonicInstant now = std::chrono::steady_clock::now();  // injected by tests
    bool close_requested = false;  // the window received a close request this frame
    // Set by the frame:
    bool cancel_close = false;  // keep the window open despite the request
    bool send_close = false;    // the program's own close command; the window
                                // delivers it as a close request next frame
};

// The per-frame update. Runs between ImGui::NewFrame() and ImGui::Render().
void app_update(App& app, FrameContext& ctx);

}  // namespace tarrow
