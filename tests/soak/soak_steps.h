#pragma once
// One step of a soak run: what the simulated user does between two looks at
// the window. A step names its widgets the way the frame recorder saw them
// (kind, window, text and which of the equal ones), never by position, so
// that a step list replays after steps before it were taken out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets.h"

namespace tarrow::soak {

// A widget of the last frame: the `nth` (0-based) drawn item of this kind
// with this text in this window.
struct Target {
    DrawnKind kind = DrawnKind::Button;
    std::string window;
    std::string text;
    uint32_t nth = 0;
    bool operator==(const Target&) const = default;
};

enum class Action : uint8_t {
    Click,    // press and release on `target`
    Drag,     // press on `target`, move to `to`, let go
    Type,     // click into the text field `target`, select all, type `text`, then `key`
    Key,      // press `key` with the modifiers
    Scroll,   // scroll the window `target.window` to `fraction` of its range
    Hover,    // rest the pointer on `target`
    Close,    // the window manager's close button
    Wait,     // nine seconds pass (status messages expire)
    Resize,   // the window takes the size `width` x `height`
};

// What the file dialogs answer during a step: an entry of the matching pool
// of paths, or none (cancelled).
struct DialogAnswers {
    std::optional<uint32_t> open;
    std::optional<uint32_t> save_project;
    std::optional<uint32_t> save_export;
    bool converter_works = false;  // the fake HTML-to-PDF converter writes a PDF
    bool opener_works = true;      // the fake default-application opener succeeds
    bool operator==(const DialogAnswers&) const = default;
};

struct Step {
    Action action = Action::Click;
    Target target;
    Target to;              // Drag only
    std::string text;       // Type only
    int key = 0;            // Key, and the key that ends a Type (0: none)
    bool ctrl = false, shift = false;
    float fraction = 0.0f;  // Scroll only
    int width = 0, height = 0;  // Resize only
    DialogAnswers answers;
    bool operator==(const Step&) const = default;
};

// One line per step, and back; texts are escaped so that any byte survives.
std::string encode_step(const Step& step);
std::optional<Step> decode_step(std::string_view line);

// For people: "click Button "Save" in "Debug##Default" (#2)", ...
std::string describe_step(const Step& step);

}  // namespace tarrow::soak
