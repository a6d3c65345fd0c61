/*
 * Runs a window's close handshake frame by frame from a table, without a real window. In each
 * frame the window system's request goes in first and sets close_requested, then the row plays the
 * frame's answer through cancel_close and send_close, and the second call tells whether the window
 * closes. One CloseRequests object carries a sent close over to the next frame, so the order of
 * the calls and of the frames matters.
 */
#include "shell/close_requests.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarrow {
namespace {

// What the window system asked and what the frame answered, frame by frame.
struct Frame {
    bool window_asked = false;
    bool cancel = false;
    bool send = false;
};

TEST(CloseRequests, TheWindowClosesOnlyWhenTheFrameLetsTheRequestThrough) {
    const struct {
        const char* what;
        std::vector<Frame> frames;
        // Holds one entry per frame, as does closes; both are read by the index of frames.
        std::vector<bool> requested;  // close_requested seen by each frame
        std::vector<bool> closes;     // whether the window closes after each frame
    } cases[] = {
        {"no request", {{}, {}}, {false, false}, {false, false}},
        {"window system close, nothing unsaved", {{true}}, {true}, {true}},
        {"window system close with unsaved changes: kept open, not asked again",
         {{true, true}, {}}, {true, false}, {false, false}},
        {"Quit: delivered as a request in the next frame",
         {{false, false, true}, {}}, {false, true}, {false, true}},
        {"Save and Exit whose save did not happen: cancelled again",
         {{false, false, true}, {false, true}, {}}, {false, true, false}, {false, false, false}},
        {"a request and the program's own close in the same frame that cancels",
         {{true, true, true}, {}}, {true, true}, {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, so a close still pending from one row can't reach the next.
        CloseRequests requests;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            FrameContext ctx;
            ctx.close_requested = close_requested_this_frame(requests, c.frames[i].window_asked);
            EXPECT_EQ(ctx.close_requested, c.requested[i]) << "frame " << i;
            ctx.cancel_close = c.frames[i].cancel;
            // A sent close never counts in its own frame: with {true, true, true} the cancel keeps
            // the window open, and the next frame sees a request again and closes.
            ctx.send_close = c.frames[i].send;
            EXPECT_EQ(window_closes_after_frame(requests, ctx), c.closes[i]) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace tarrow
