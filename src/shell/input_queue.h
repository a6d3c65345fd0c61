#pragma once
// The window's input in the order it came: pointer moves, mouse buttons, the
// wheel, keys, typed characters, focus changes and close requests, each with
// its time, handed to the GUI toolkit one step per frame. It stands in for
// the toolkit's own event queue, which this version (1.86) lacks: from 1.87
// on the toolkit queues events itself (io.AddKeyEvent, io.AddMousePosEvent,
// io.AddMouseButtonEvent, ...) and takes them in order over frames, and on
// an upgrade this queue gives way to that one.
//
// The toolkit samples its input once per frame (where the pointer is, which
// buttons and keys are down, the wheel, the characters) and its widgets react
// in drawing order, not in the order things happened. So a frame takes
// several events only where their order cannot show: a click that came
// before Ctrl+S acts before it, a button or key pressed and let go between
// two frames still counts for a frame, a close request waits for the input
// that came before it, and nothing is lost. The toolkit times double clicks
// on its frame clock; the queue has it decide them by when and where the
// presses happened, however the frames fall.

#include <imgui.h>

#include <array>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <deque>
#include <variant>

#include "ui/key_codes.h"

namespace tarrow {

// When an event happened (the window's clock; the tests inject theirs).
using InputTime = std::chrono::steady_clock::time_point;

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
// The window system asked to close the window (its title bar's close button,
// Alt+F4): acted on after the input that came before it.
struct CloseRequested {};
using InputEvent = std::variant<PointerMoved, PointerLeft, MouseButton, WheelTurned, KeyChanged, CharacterTyped,
                                FocusChanged, CloseRequested>;

// What one step handed on.
struct InputStep {
    bool took_events = false;      // the step took at least one event
    bool close_requested = false;  // the step is a close request
    bool events_left = false;      // events wait for later frames
};

class InputQueue {
public:
    static constexpr int kButtons = static_cast<int>(sizeof(ImGuiIO::MouseDown) / sizeof(bool));
    static constexpr int kKeys = static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool));

    // Buttons and keys the toolkit has no place for are ignored. `time` is
    // when the event happened; only a button press's time counts (for
    // double clicks).
    void push(const InputEvent& event, InputTime time);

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
    // - a focus change or a close request, each a step of its own (losing
    //   the focus lets go of every key and button; the frame that sees the
    //   close request has seen everything that came before it).
    // Consecutive moves keep the last point, consecutive wheel steps add up.
    // Events that change nothing (a release of a key that is up) join any
    // step.
    //
    // A press is a repeated click (the second of a double click, the third
    // of a triple click, ...) when it came less than io.MouseDoubleClickTime
    // after the last press of its button, and less than
    // io.MouseDoubleClickMaxDist away from it: the toolkit's own rule, on the
    // events' times. The step sets io.MouseClickedTime and io.MouseClickedPos
    // of the pressed button so that the toolkit, in NewFrame, comes to the
    // same answer on its frame clock.
    InputStep apply(ImGuiIO& io);

    bool empty() const { return events_.empty(); }
    // Events applied so far, counting from the first.
    std::uint64_t applied() const { return applied_; }
    std::uint64_t pushed() const { return applied_ + events_.size(); }

    // The state the applied events left.
    ImVec2 pointer() const { return pointer_; }
    bool button_down(int button) const { return button >= 0 && button < kButtons && buttons_[button]; }
    bool key_down(int key) const { return key >= 0 && key < kKeys && keys_[key]; }

private:
    struct Queued {
        InputEvent event;
        InputTime time;
    };
    // The last press of a button: when and where.
    struct Press {
        bool happened = false;
        InputTime time;
        ImVec2 at;
    };
    // Whether a press of `button` at `time`, where the pointer is now,
    // repeats the last one; remembers it as the last.
    bool repeats_last_press(const ImGuiIO& io, int button, InputTime time);

    std::deque<Queued> events_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kKeys> keys_{};
    std::array<Press, kButtons> last_presses_{};
    bool moved_while_held_ = false;  // in the last step
    std::uint64_t applied_ = 0;
};

}  // namespace tarrow
