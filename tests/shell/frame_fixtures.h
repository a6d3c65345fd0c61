#pragma once
// Fixtures of the editor tests that drive whole frames: the centre of a
// drawn widget and finding a section's buttons in the last frame.

#include <string_view>

#include "shell/frame_harness.h"
#include "ui/widgets.h"

namespace tarrow::testing {

inline ImVec2 centre(const DrawnItem& item) {
    return {(item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2};
}

// The first item with this text drawn after the label `header` in the last
// frame: a button of that section's action row, or of a row after a chip.
inline const DrawnItem* after_label(const FrameHarness& h, std::string_view header, std::string_view text) {
    bool seen = false;
    for (const DrawnItem& item : h.drawn()) {
        if (item.text == header)
            seen = true;
        else if (seen && item.text == text)
            return &item;
    }
    return nullptr;
}

inline bool click_in_section(FrameHarness& h, std::string_view header, std::string_view text) {
    const DrawnItem* item = after_label(h, header, text);
    if (!item) return false;
    h.click_at(centre(*item));
    return true;
}

}  // namespace tarrow::testing
