#include "shell/input_queue.h"

namespace tarrow {

namespace {

using key::is_modifier;

// What io.MouseClickedTime is set to for a press, before NewFrame, so that
// the toolkit's test (its frame time less this, against the double-click
// time) gives the queue's answer: far in its future counts as a repeated
// click, far in its past as a first one.
constexpr double kRepeatedClick = 1e30;
constexpr double kFirstClick = -1e30;

bool valid_pointer(ImVec2 at) { return at.x != -FLT_MAX && at.y != -FLT_MAX; }

// Where the toolkit takes the pointer to be: whole pixels (it cuts off the
// fraction).
float whole_pixels(float v) { return static_cast<float>(static_cast<int>(v)); }
ImVec2 toolkit_pointer(ImVec2 at) { return valid_pointer(at) ? ImVec2(whole_pixels(at.x), whole_pixels(at.y)) : at; }

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// What one step has taken so far.
struct Step {
    std::array<bool, InputQueue::kButtons> changed_buttons{};
    std::array<bool, InputQueue::kKeys> changed_keys{};
    bool anything = false;
    bool pointer = false;
    bool button = false;
    bool wheel = false;
    bool modifier = false;
    bool key = false;            // a key other than a modifier, pressed or let go
    bool key_pressed = false;    // such a key pressed
    bool last_was_press = false;  // the last event taken was that press
    bool character = false;
    bool waits_for_rest = false;  // the pointer moved with a button held in the last step
    bool close = false;
    bool ended = false;
    float wheel_x = 0.0f, wheel_y = 0.0f;
};

bool mouse_in(const Step& s) { return s.pointer || s.button || s.wheel; }

}  // namespace

void InputQueue::push(const InputEvent& event, InputTime time) {
    if (const auto* b = std::get_if<MouseButton>(&event); b && (b->button < 0 || b->button >= kButtons)) return;
    if (const auto* k = std::get_if<KeyChanged>(&event); k && (k->key < 0 || k->key >= kKeys)) return;
    events_.push_back({event, time});
}

bool InputQueue::repeats_last_press(const ImGuiIO& io, int button, InputTime time) {
    Press& last = last_presses_[button];
    const ImVec2 at = toolkit_pointer(pointer_);
    bool repeats = false;
    if (last.happened) {
        const float apart = std::chrono::duration<float>(time - last.time).count();
        // As the toolkit: a pointer off the window is no distance away.
        const ImVec2 moved = valid_pointer(at) ? ImVec2(at.x - last.at.x, at.y - last.at.y) : ImVec2(0.0f, 0.0f);
        repeats = apart < io.MouseDoubleClickTime &&
                  moved.x * moved.x + moved.y * moved.y < io.MouseDoubleClickMaxDist * io.MouseDoubleClickMaxDist;
    }
    last = {true, time, at};
    return repeats;
}

InputStep InputQueue::apply(ImGuiIO& io) {
    Step s;
    s.waits_for_rest = moved_while_held_;
    moved_while_held_ = false;
    bool any_held = false;
    for (bool down : buttons_) any_held = any_held || down;

    // Takes the event into this step, or returns false when the step ends
    // before it.
    const auto take = [&](const InputEvent& event, InputTime time) -> bool {
        return std::visit(
            Overloaded{
                [&](const PointerMoved& e) {
                    const ImVec2 to(e.x, e.y);
                    if (to.x == pointer_.x && to.y == pointer_.y) return true;
                    if (s.button || s.wheel || s.modifier || s.key || s.character) return false;
                    pointer_ = to;
                    s.pointer = true;
                    if (any_held) moved_while_held_ = true;
                    return true;
                },
                [&](const PointerLeft&) {
                    if (pointer_.x == -FLT_MAX && pointer_.y == -FLT_MAX) return true;
                    if (s.button || s.wheel || s.modifier || s.key || s.character) return false;
                    pointer_ = ImVec2(-FLT_MAX, -FLT_MAX);
                    s.pointer = true;
                    return true;
                },
                [&](const MouseButton& e) {
                    if (buttons_[e.button] == e.down) return true;
                    if (s.waits_for_rest || s.changed_buttons[e.button] || s.pointer || s.button || s.wheel ||
                        s.key || s.character)
                        return false;
                    buttons_[e.button] = e.down;
                    any_held = any_held || e.down;
                    if (e.down) {
                        const bool repeated = repeats_last_press(io, e.button, time);
                        io.MouseClickedTime[e.button] = repeated ? kRepeatedClick : kFirstClick;
                        io.MouseClickedPos[e.button] = toolkit_pointer(pointer_);
                    }
                    s.changed_buttons[e.button] = true;
                    s.button = true;
                    return true;
                },
                [&](const WheelTurned& e) {
                    if (e.x == 0.0f && e.y == 0.0f) return true;
                    if (s.button || s.key || s.character) return false;
                    s.wheel_x += e.x;
                    s.wheel_y += e.y;
                    s.wheel = true;
                    return true;
                },
                [&](const KeyChanged& e) {
                    if (keys_[e.key] == e.down) return true;
                    if (s.changed_keys[e.key] || mouse_in(s)) return false;
                    if (is_modifier(e.key)) {
                        if (s.key_pressed || s.character) return false;
                        s.modifier = true;
                    } else {
                        if (e.down && s.key_pressed) return false;
                        s.key = true;
                        s.key_pressed = s.key_pressed || e.down;
                    }
                    keys_[e.key] = e.down;
                    s.changed_keys[e.key] = true;
                    s.last_was_press = e.down && !is_modifier(e.key);
                    return true;
                },
                [&](const CharacterTyped& e) {
                    if (mouse_in(s)) return false;
                    // The key press right before it is the one it came with.
                    if (s.key_pressed && !(s.last_was_press && !s.character)) return false;
                    io.AddInputCharacter(e.code);
                    s.character = true;
                    s.last_was_press = false;
                    return true;
                },
                [&](const FocusChanged& e) {
                    if (s.anything) return false;
                    io.AddFocusEvent(e.focused);
                    if (!e.focused) {
                        buttons_.fill(false);
                        keys_.fill(false);
                    }
                    s.ended = true;
                    return true;
                },
                [&](const CloseRequested&) {
                    if (s.anything) return false;
                    s.close = true;
                    s.ended = true;
                    return true;
                },
            },
            event);
    };

    const std::uint64_t applied_before = applied_;
    while (!events_.empty() && !s.ended) {
        if (!take(events_.front().event, events_.front().time)) break;
        // Only events that changed something shape the step; the others are
        // flagged nowhere and so never end one.
        s.anything = s.anything || s.pointer || s.button || s.wheel || s.modifier || s.key || s.character;
        events_.pop_front();
        ++applied_;
    }

    // The queue alone says where the pointer is and what is down: what the
    // window layer wrote meanwhile is overruled.
    io.MousePos = pointer_;
    for (int b = 0; b < kButtons; ++b) io.MouseDown[b] = buttons_[b];
    io.MouseWheel = s.wheel_y;
    io.MouseWheelH = s.wheel_x;
    for (int k = 0; k < kKeys; ++k) io.KeysDown[k] = keys_[k];
    io.KeyCtrl = keys_[key::LeftControl] || keys_[key::RightControl];
    io.KeyShift = keys_[key::LeftShift] || keys_[key::RightShift];
    io.KeyAlt = keys_[key::LeftAlt] || keys_[key::RightAlt];
    io.KeySuper = keys_[key::LeftSuper] || keys_[key::RightSuper];
    return {.took_events = applied_ != applied_before, .close_requested = s.close, .events_left = !events_.empty()};
}

}  // namespace tarrow
