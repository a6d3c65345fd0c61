#include "shell/key_queue.h"

namespace tarrow {

void KeyQueue::push(int key, bool down) {
    if (key < 0 || key >= static_cast<int>(down_.size())) return;
    events_.push_back({key, down});
}

namespace {
bool is_modifier(int key) { return key >= key::LeftShift && key <= key::RightSuper; }
}  // namespace

bool KeyQueue::apply(ImGuiIO& io) {
    std::array<bool, sizeof(ImGuiIO::KeysDown) / sizeof(bool)> changed{};
    bool key_pressed = false;
    while (!events_.empty()) {
        const Event event = events_.front();
        if (changed[event.key]) break;
        // A press sees the modifiers held when it came: Ctrl let go right
        // after Q (some senders let go of modifiers first) is still Ctrl+Q.
        if (key_pressed && is_modifier(event.key)) break;
        if (down_[event.key] != event.down) {
            changed[event.key] = true;
            if (event.down && !is_modifier(event.key)) key_pressed = true;
        }
        down_[event.key] = event.down;
        events_.pop_front();
        ++applied_;
    }
    // The queue alone says which keys are down: what the window layer wrote
    // into the array meanwhile is overruled.
    for (size_t k = 0; k < down_.size(); ++k) io.KeysDown[k] = down_[k];
    io.KeyCtrl = down_[key::LeftControl] || down_[key::RightControl];
    io.KeyShift = down_[key::LeftShift] || down_[key::RightShift];
    io.KeyAlt = down_[key::LeftAlt] || down_[key::RightAlt];
    io.KeySuper = down_[key::LeftSuper] || down_[key::RightSuper];
    return !events_.empty();
}

}  // namespace tarrow
