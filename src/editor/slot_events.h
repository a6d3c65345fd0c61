#pragma once
// Slot squares report drops and clicks as slot events; the channel's slot
// section applies them after its grid is drawn. Also: finding the source a
// dropped payload names, and the look of a square by slot state.

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/source_lists.h"
#include "model/records.h"

namespace tarrow {

struct SlotEvent {
    size_t channel_index = 0;  // position of the channel in the channel list
    size_t slot_index = 0;     // position of the slot in its assignments
    std::optional<AudioSource> source;  // a drop's source; none for a click
};

// One event on one slot. A drop puts the copy in and unmutes; a click on an
// empty slot flips muted; on an assigned, muted slot it unmutes and keeps
// the source; on an assigned slot that is not muted it mutes and removes
// the source.
void apply_slot_event(SdiAssignment& slot, std::optional<AudioSource> source);

// Applies, in order, the events of this channel (others are dropped);
// true when any was applied.
bool apply_slot_events(SdiChannel& channel, size_t channel_index, std::vector<SlotEvent>& events);

// A copy of the first source of the kind named by `kind_word` (ASCII case
// ignored: "MADI", "Dante", "Waves", "Milan", "AES", "Embedded") whose short
// label is `short_label`, byte for byte; ignored sources take part.
std::optional<AudioSource> find_source_by_short_label(std::string_view kind_word, std::string_view short_label,
                                                      const SourceListRefs& lists);

// The source a dropped payload names: "kind word|short label", or a bare
// short label looked up kind by kind in the order MADI ... Embedded.
std::optional<AudioSource> resolve_source_payload(std::string_view payload, const SourceListRefs& lists);

// Fill and text colour of a square: red when muted, green when it holds a
// source, else grey by theme with the theme's text colour.
struct SlotLook {
    ImVec4 fill;
    ImVec4 text;
};
SlotLook slot_look(const SdiAssignment& slot, bool dark, const ImVec4& normal_text);

}  // namespace tarrow
