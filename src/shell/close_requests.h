#pragma once
// How the window's close requests reach the frame: a request from the window
// system (in the input queue's order, behind the input that came before it)
// or from the program's own close command (delivered one frame later) is
// handed to the frame, and the window closes only when the frame let it
// through.

#include "shell/frame.h"

namespace tarrow {

struct CloseRequests {
    bool deliver_next_frame = false;  // the program's close command of the last frame
};

// Before the frame: whether this frame sees a close request, given whether
// the input queue's step for it is the window system's request.
bool close_requested_this_frame(CloseRequests& requests, bool window_asked_to_close);

// After the frame: whether the window closes now. Remembers the program's own
// close command for the next frame.
bool window_closes_after_frame(CloseRequests& requests, const FrameContext& ctx);

}  // namespace tarrow
