#pragma once
// Wakes an idle window from any thread, so that a worker's answer is picked
// up by a frame at once rather than at the next input. The window installs
// its wake call; without one (headless frames, tests) waking does nothing.

#include <functional>

namespace tarrow {

void set_frame_waker(std::function<void()> waker);
void wake_frame();

}  // namespace tarrow
