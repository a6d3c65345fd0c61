#pragma once
// The window's input in the order it came: pointer moves, mouse buttons, the
// wheel, keys, typed characters and focus changes, handed to the GUI toolkit
// one step per frame. The toolkit samples its input once per frame (where the
// pointer is, which buttons and keys are down, the wheel, the characters) and
// its widgets react in drawing order, not in the order things happened. So a
// frame takes several events only where their order cannot show: a click
// that came before Ctrl+S acts before it, a button or key pressed and let go
// between two frames still counts for a frame, and nothing is lost.

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <deque>
#include <variant>

namespace tarrow {

// Modifier key codes of the window layer (GLFW).
namespace key {
inline constexpr int LeftShift = 340, LeftControl = 341, LeftAlt = 342, LeftSuper = 343, RightShift = 344,
                     RightControl = 345, RightAlt = 346, RightSuper = 347;
}  // namespace key

// The pointer is at this point of the window.
struct PointerMoved {
    float x = 0.0f;
    float y = 0.0f;
};
// The pointer has left the window: it is nowhere over it. (On entering, the
// window layer reports where it is with a PointerMoved.)
struct PointerLeft {};
// A mouse button pressed (down) or let go, by the window layer's number.
struct MouseButton {
    int button = 0;
    bool down = false;
};
// Wheel steps: y up (away from the user) and x to the right are positive.
struct WheelTurned {
    float x = 0.0f;
    float y = 0.0f;
};
// A key pressed (down) or let go, by its window-layer code. Repeats are not
// events: the toolkit repeats a key held down.
struct KeyChanged {
    int key = 0;
    bool down = false;
};
// A character typed (a Unicode code point), after the key press it came with.
struct CharacterTyped {
    unsigned int code = 0;
};
// The window gained or lost the keyboard focus.
struct FocusChanged {
    bool focused = false;
};
using InputEvent =
    std::variant<PointerMoved, PointerLeft, MouseButton, WheelTurned, KeyChanged, CharacterTyped, FocusChanged>;

class InputQueue {
public:
    static constexpr int kButtons = static_cast<int>(sizeof(ImGuiIO::MouseDown) / sizeof(bool));
    static constexpr int kKeys = static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool));

    // Buttons and keys the toolkit has no place for are ignored.
    void push(const InputEvent& event);

    // Before the frame starts (after the window layer's own update): applies
    // the next step of waiting events in order and writes the state they
    // leave into the toolkit's input, overruling what the window layer wrote
    // there. A step ends before an event whose effect could otherwise show
    // before an earlier one's:
    // - a change of a key or button already changed in this step (a press
    //   counts for at least one frame);
    // - a pointer move after a button, wheel, key or character (the button or
    //   key acts where the pointer was);
    // - a button change after anything but modifier keys (the pointer first
    //   rests where it was moved, so the widget under it is hovered), and in
    //   the frame right after the pointer moved with a button held (a drop
    //   target sees the dragged payload over it before the release);
    // - the wheel after a button, a key (other than a modifier) or a
    //   character, and a key or character after a pointer move, button or
    //   wheel;
    // - a second key press (text fields take one key per frame);
    // - a modifier change after a key press or a character (the press keeps
    //   the modifiers it came with; with Ctrl down a character is not typed);
    // - a character after a key press other than the one right before it
    //   (text fields take characters before keys);
    // - a focus change, which also ends the step (losing the focus lets go of
    //   every key and button).
    // Consecutive moves keep the last point, consecutive wheel steps add up.
    // Events that change nothing (a release of a key that is up) join any
    // step. Returns true when events are left for later frames.
    bool apply(ImGuiIO& io);

    bool empty() const { return events_.empty(); }
    // Events applied so far, counting from the first.
    std::uint64_t applied() const { return applied_; }
    std::uint64_t pushed() const { return applied_ + events_.size(); }

    // The state the applied events left.
    ImVec2 pointer() const { return pointer_; }
    bool button_down(int button) const { return button >= 0 && button < kButtons && buttons_[button]; }
    bool key_down(int key) const { return key >= 0 && key < kKeys && keys_[key]; }

private:
    std::deque<InputEvent> events_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kKeys> keys_{};
    bool moved_while_held_ = false;  // in the last step
    std::uint64_t applied_ = 0;
};

}  // namespace tarrow
