// The window's frames: their order (what the window layer polled, then the
// queued input over it) and when the window runs them rather than wait.
#include "shell/window_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "app/frame_waker.h"
#include "shell/frame_harness.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

ImVec2 centre(const DrawnItem& item) { return {(item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2}; }

// The window layer, polled at the start of a frame, finds the button up
// again and the pointer where it came to rest; the queue must have the last
// word, or the click is lost.
TEST(WindowFrames, AClickPressedAndLetGoBetweenTwoFramesActs) {
    FrameHarness h;
    h.frame();
    const DrawnItem* add = h.find(icon_to_string(icon::add) + " Add Full MADI 64");
    ASSERT_TRUE(add);
    h.queue_click(centre(*add));
    h.move_to(ImVec2(800, 880));  // and on, before any frame ran
    h.run_input();
    EXPECT_EQ(h.app.madi_channels.size(), 64u);
    EXPECT_TRUE(h.app.modified);
}

TEST(WindowFrames, RunWhileSomethingIsDueThenWait) {
    const struct {
        const char* what;
        std::function<void(FrameHarness&)> act;
        int frames;  // run before the window waits again (or closes)
        bool closed;
    } cases[] = {
        {"nothing: the window waits", [](FrameHarness&) {}, 0, false},
        {"a worker's answer, from its thread: the frame that shows it and the settling frames",
         [](FrameHarness&) { std::thread([] { wake_frame(); }).join(); }, kFramesAfterInput + 1, false},
        {"a key stroke: its press and its release, then the settling frames",
         [](FrameHarness& h) { h.queue_stroke(key::Escape); }, 2 + kFramesAfterInput, false},
        {"a close request with nothing unsaved: one frame, and the window closes",
         [](FrameHarness& h) { h.request_close(); }, 1, true},
        {"Ctrl+Q with nothing unsaved: the frame after the press gets its close command and closes the window",
         [](FrameHarness& h) { h.queue_stroke(key::Q, testing::kCtrl); }, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameHarness h;
        EXPECT_EQ(h.run_due_frames(), kFramesAfterInput + 1) << "the first frames draw the window";
        ASSERT_FALSE(h.frames_due());
        c.act(h);
        EXPECT_EQ(h.frames_due(), c.frames > 0);
        EXPECT_EQ(h.run_due_frames(), c.frames);
        EXPECT_EQ(h.window_closed(), c.closed);
        EXPECT_FALSE(h.frames_due() && !h.window_closed()) << "nothing left due";
    }
}

}  // namespace
}  // namespace tarrow
