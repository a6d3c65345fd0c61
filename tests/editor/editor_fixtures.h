#pragma once
// Small fixtures of the editor tests: the six source lists, video channels
// whose slots hold given sources, and finding a section's buttons in frames.

#include <string_view>
#include <vector>

#include "editor/source_lists.h"
#include "gui/frame_harness.h"
#include "model/records.h"

namespace tarrow::testing {

struct SourceLists {
    std::vector<MadiChannel> madi;
    std::vector<DanteChannel> dante;
    std::vector<WavesChannel> waves;
    std::vector<MilanChannel> milan;
    std::vector<AesChannel> aes;
    std::vector<EmbeddedChannel> embedded;
    SourceListRefs refs() { return {madi, dante, waves, milan, aes, embedded}; }
};

// A channel named "SDI 1" with one slot per source, in order.
inline SdiChannel channel_holding(std::vector<AudioSource> sources) {
    SdiChannel channel;
    channel.name = "SDI 1";
    for (AudioSource& s : sources) channel.assignments.push_back(SdiAssignment{.name = "CH", .assigned = std::move(s)});
    return channel;
}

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
