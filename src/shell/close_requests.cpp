/*
 * Turns one flag into a one-frame delay between the program's close command and the close request
 * that the frame sees.
 */
#include "shell/close_requests.h"

namespace tarrow {

bool close_requested_this_frame(CloseRequests& requests, bool window_asked_to_close) {
    const bool requested = window_asked_to_close || requests.deliver_next_frame;
    // Cleared on reading, so a request the frame cancels does not return.
    requests.deliver_next_frame = false;
    return requested;
}

bool window_closes_after_frame(CloseRequests& requests, const FrameContext& ctx) {
    if (ctx.close_requested && !ctx.cancel_close) return true;
    if (ctx.send_close) requests.deliver_next_frame = true;
    return false;
}

}  // namespace tarrow
