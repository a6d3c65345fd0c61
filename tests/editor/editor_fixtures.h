#pragma once
// Small fixtures of the editor tests: the six source lists and video
// channels whose slots hold given sources. (Finding a section's buttons in
// frames: editor/frame_fixtures.h.)

#include <vector>

#include "editor/source_lists.h"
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

}  // namespace tarrow::testing
