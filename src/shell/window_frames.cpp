/*
 * Runs frames on demand: a countdown holds how many are still due, input and wake() refill it, and
 * start_frame takes one off. Worker threads touch only an atomic flag, which the next frame turns
 * into a refill.
 */
#include "shell/window_frames.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "app/frame_waker.h"
#include "shell/keyboard_navigation.h"

namespace tarrow {

// The callback holds `this`, so the destructor must clear it. The flag is set before the wake, so
// the woken window finds a frame due.
WindowFrames::WindowFrames(FrameSeams seams) : seams_(std::move(seams)) {
    set_frame_waker([this] {
        worker_answered_ = true;
        if (seams_.wake_window) seams_.wake_window();
    });
}

WindowFrames::~WindowFrames() { set_frame_waker({}); }

// 3 + 1 = 4: start_frame takes off its own frame and leaves three to settle.
void WindowFrames::wake() { frames_due_ = std::max(frames_due_, kFramesAfterInput + 1); }

bool WindowFrames::frames_due() const {
    return frames_due_ > 0 || !input_.empty() || close_requests_.deliver_next_frame || worker_answered_;
}

FrameContext WindowFrames::start_frame(MonotonicInstant now, const App& app) {
    // Reading and clearing in one step keeps an answer that arrives later for the next frame.
    if (worker_answered_.exchange(false)) wake();
    if (seams_.backend_new_frame) seams_.backend_new_frame();
    const InputStep step = input_.apply(ImGui::GetIO());
    FrameContext ctx;
    ctx.now = now;
    ctx.close_requested = close_requested_this_frame(close_requests_, step.close_requested);
    hand_keys_to_navigation(app, ImGui::GetIO());
    ImGui::NewFrame();
    // This frame is one of those due; input, taken now or still waiting,
    // makes the settling frames due after it.
    frames_due_ = step.took_events || step.events_left ? kFramesAfterInput : std::max(0, frames_due_ - 1);
    return ctx;
}

FrameContext WindowFrames::run_frame(App& app, MonotonicInstant now) {
    FrameContext ctx = start_frame(now, app);
    app_update(app, ctx);
    if (seams_.extra_widgets) seams_.extra_widgets();
    ImGui::Render();
    if (seams_.render) seams_.render();
    if (window_closes_after_frame(close_requests_, ctx)) closed_ = true;
    return ctx;
}

}  // namespace tarrow
