#pragma once
// Counts the wakes of the window (wake_frame) for as long as it lives, in
// place of the window's own waker. Made once the test's own App is there and
// gone before that App: the workers of earlier tests' Apps ended with them,
// so only this test's workers can call it, and also when an assertion ends
// the test early nothing is left pointing at the count.

#include <atomic>

#include "app/frame_waker.h"

namespace tarrow::testing {

class WakeCounter {
public:
    WakeCounter() {
        set_frame_waker([this] { ++count_; });
    }
    ~WakeCounter() { set_frame_waker({}); }
    WakeCounter(const WakeCounter&) = delete;
    WakeCounter& operator=(const WakeCounter&) = delete;

    int count() const { return count_; }

private:
    std::atomic<int> count_{0};
};

}  // namespace tarrow::testing
