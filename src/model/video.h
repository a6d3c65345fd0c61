#pragma once
// The only operations that build or resize a video channel's slots, and the
// lookup of the group a channel names.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.h"

namespace tarrow {

// A fresh slot at position k (counted from 1): "CH<k>", empty, not muted.
SdiAssignment fresh_slot(uint64_t k);

// "SDI <n>" with slot_count fresh slots, a random v4 id, enabled, type SDI.
SdiChannel new_sdi_channel(uint32_t channel_number, uint64_t slot_count);

// Resizes from the number of slots the channel really has, then stores count.
void set_embedded_audio_count(SdiChannel& channel, uint64_t count);

// The first group of the list with this id; none for no id or an id that
// names no group.
const VideoSourceGroup* find_video_group(const std::optional<Uuid>& id, const std::vector<VideoSourceGroup>& groups);

}  // namespace tarrow
