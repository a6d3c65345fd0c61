#pragma once
// Key presses and releases in the order the window reported them, handed to
// the GUI toolkit one step at a time. The toolkit only looks at which keys are
// down when a frame starts, so a key pressed and let go between two frames
// (fast typing, scripted input, remote desktops, KVM switches) would never be
// seen; from this queue a press always counts for at least one frame.

#include <imgui.h>

#include <array>
#include <cstdint>
#include <deque>

namespace tarrow {

// Modifier key codes of the window layer (GLFW).
namespace key {
inline constexpr int LeftShift = 340, LeftControl = 341, LeftAlt = 342, LeftSuper = 343, RightShift = 344,
                     RightControl = 345, RightAlt = 346, RightSuper = 347;
}  // namespace key

class KeyQueue {
public:
    // A press (down) or release of a key, by its window-layer code. Codes
    // outside the toolkit's key array are ignored.
    void push(int key, bool down);

    // Before the frame starts: applies the waiting events in order to the
    // toolkit's key array and modifier flags, stopping before the first one
    // that would undo a change made in this step (a release of a key pressed
    // since the last frame waits for the next frame) and before a modifier
    // change that follows a key press (the press keeps the modifiers it came
    // with). Returns true when events are left for later frames.
    bool apply(ImGuiIO& io);

    bool empty() const { return events_.empty(); }
    // Events applied so far, counting from the first.
    std::uint64_t applied() const { return applied_; }
    std::uint64_t pushed() const { return applied_ + events_.size(); }

private:
    struct Event {
        int key;
        bool down;
    };
    std::deque<Event> events_;
    std::array<bool, sizeof(ImGuiIO::KeysDown) / sizeof(bool)> down_{};
    std::uint64_t applied_ = 0;
};

}  // namespace tarrow
