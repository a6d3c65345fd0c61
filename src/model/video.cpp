/*
 * Builds video channels with numbered slots, resizes the slot list and looks up groups by id.
 * Building and growing take new slots from the same function, so their names follow their
 * position, and both store the count beside the list to keep the two equal.
 */
#include "model/video.h"

#include <string>

#include "model/uuid.h"

namespace tarrow {

SdiAssignment fresh_slot(uint64_t k) {
    SdiAssignment slot;
    slot.name = "CH" + std::to_string(k);
    return slot;
}

SdiChannel new_sdi_channel(uint32_t channel_number, uint64_t slot_count) {
    SdiChannel channel;
    channel.assignments.reserve(static_cast<size_t>(slot_count));
    for (uint64_t k = 1; k <= slot_count; ++k) channel.assignments.push_back(fresh_slot(k));
    channel.id = new_uuid_v4();
    channel.name = "SDI " + std::to_string(channel_number);
    channel.channel_number = channel_number;
    channel.embedded_audio_count = slot_count;
    return channel;
}

void set_embedded_audio_count(SdiChannel& channel, uint64_t count) {
    const uint64_t n = channel.assignments.size();
    if (n < count) {
        // Existing slots stay as they are: going from 2 to 4 adds only CH3 and CH4.
        for (uint64_t k = n + 1; k <= count; ++k) channel.assignments.push_back(fresh_slot(k));
    } else if (n > count) {
        // Drops slots from the end; growing again later brings fresh ones, not these.
        channel.assignments.resize(static_cast<size_t>(count));
    }
    channel.embedded_audio_count = count;
}

const VideoSourceGroup* find_video_group(const std::optional<Uuid>& id, const std::vector<VideoSourceGroup>& groups) {
    if (!id) return nullptr;
    for (const VideoSourceGroup& group : groups)
        if (group.id == *id) return &group;
    return nullptr;
}

}  // namespace tarrow
