#pragma once
// What the buttons of the audio source column do, as plain functions: add a
// stream or group, ignore or delete a group, switch the MADI scheme. Each
// returns whether the configuration changed; the column turns that into the
// editor's changed flag.

#include <cstdint>
#include <vector>

#include "editor/source_lists.h"
#include "model/records.h"

namespace tarrow {

// Sizes offered for a new embedded group.
inline constexpr uint32_t kEmbeddedGroupSizes[] = {2, 4, 8, 16, 32};

// Appends a whole new stream or group of the kind (a MADI stream of 64 in
// the current scheme, 64 Dante, 128 Waves or Milan channels, one AES pair,
// an embedded group of embedded_group_size) under the next free number.
// Nothing is added when the highest number is already the largest there is.
bool add_sources(SourceKind kind, SourceListRefs lists, bool madi_sequential, uint32_t embedded_group_size);

// Sets `muted` on every record of the group.
template <class Record>
void set_group_ignored(std::vector<Record>& list, uint32_t group, bool muted) {
    for (Record& c : list)
        if (group_number(c) == group) c.muted = muted;
}

template <class Record>
void set_all_ignored(std::vector<Record>& list, bool muted) {
    for (Record& c : list) c.muted = muted;
}

// Flips the scheme; with MADI channels present renumbers them (and their
// copies in slots) and reports a change even when they already followed it.
bool toggle_madi_numbering(bool& madi_sequential, std::vector<MadiChannel>& madi,
                           std::vector<SdiChannel>& sdi_channels);

}  // namespace tarrow
