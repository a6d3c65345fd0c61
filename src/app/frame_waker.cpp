#include "app/frame_waker.h"

#include <mutex>

namespace tarrow {

namespace {

std::mutex g_mutex;
std::function<void()> g_waker;

}  // namespace

void set_frame_waker(std::function<void()> waker) {
    std::lock_guard lock(g_mutex);
    g_waker = std::move(waker);
}

void wake_frame() {
    // Held while waking, so the window cannot remove its waker (and go
    // away) in the middle of the call.
    std::lock_guard lock(g_mutex);
    if (g_waker) g_waker();
}

}  // namespace tarrow
