#pragma once
// The frames of the window, one function for the real window (src/main.cpp)
// and the headless frames of the tests: a frame in its fixed order, and
// whether more frames are due. The window layer and the renderer are seams,
// so that the tests run the same order with stand-ins for them.
//
// One frame, in order:
// 1. a worker that answered since the last frame makes this frame and the
//    settling frames after it due (see kFramesAfterInput);
// 2. the backend's own start of a frame: the display size, the time step,
//    and the pointer and buttons as the window layer polls them;
// 3. the input queue's next step, which overrules what the backend polled
//    (the other way round, a click pressed and let go between two frames
//    would be lost), and with it the close request of this frame, if any,
//    or the program's own close command of the last frame;
// 4. the keys the keyboard's navigation takes (keyboard_navigation.h), then
//    the toolkit's NewFrame;
// 5. app_update, then the caller's own widgets (tests);
// 6. the toolkit's Render and the renderer's drawing;
// 7. whether the window closes now.

#include <atomic>
#include <functional>

#include "app/app.h"
#include "shell/close_requests.h"
#include "shell/frame.h"
#include "shell/input_queue.h"

namespace tarrow {

// After input, or a worker's answer, the toolkit needs a few more frames to
// settle its layout (windows sizing to their contents, popups appearing, a
// window grown to a longer text) without more input.
inline constexpr int kFramesAfterInput = 3;

struct FrameSeams {
    // The window layer's and the renderer's own start of a frame.
    std::function<void()> backend_new_frame;
    // Draws what the frame built (ImGui::GetDrawData()) and shows it.
    std::function<void()> render;
    // Wakes the window from its wait for events; called from any thread.
    std::function<void()> wake_window;
    // Widgets of the caller's own, drawn after the program's (tests).
    std::function<void()> extra_widgets;
};

class WindowFrames {
public:
    // While it lives it is the program's frame waker (app/frame_waker.h):
    // a worker that has sent its answer makes frames due and wakes the
    // window.
    explicit WindowFrames(FrameSeams seams);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // The window's input, in the order it came (see InputQueue).
    void push(const InputEvent& event, InputTime time) { input_.push(event, time); }
    // Something changed what the window shows (a resize, an exposed part, the
    // pointer entering): this frame and the settling frames are due.
    void wake();

    // Whether a frame is due now: input waiting, the settling frames after
    // input or a worker's answer, the program's own close command to
    // deliver. When none is, the window sleeps until input arrives or a
    // worker wakes it (an expired status message waits for that frame).
    bool frames_due() const;

    // One frame, steps 1 to 7; returns its context.
    FrameContext run_frame(App& app, MonotonicInstant now);
    // Steps 1 to 4 alone, for tests that run frames of their own without the
    // program's update: the frame is begun and the caller ends it.
    FrameContext start_frame(MonotonicInstant now, const App& app);

    // The window closed after a frame that let a close request through.
    bool window_closed() const { return closed_; }
    const InputQueue& input() const { return input_; }

private:
    FrameSeams seams_;
    InputQueue input_;
    CloseRequests close_requests_;
    // Frames due, this one included; the first frames draw the window.
    int frames_due_ = kFramesAfterInput + 1;
    std::atomic<bool> worker_answered_{false};
    bool closed_ = false;
};

}  // namespace tarrow
