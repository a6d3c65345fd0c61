#pragma once
// What the video channel list does to the channel list, as plain functions:
// adding a channel, the rename that follows a type change, the per-type
// counts, and the grouping of channels into group sections.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

namespace tarrow {

// The slot counts a channel can be given in the editor, in the order shown.
inline constexpr uint64_t kEmbeddedCountChoices[] = {0, 2, 4, 8, 16, 32};

// The slot count of a new channel: the first channel's count when it lies
// within 0 to 32 (a file can hold any count), else 16; 16 for an empty list.
uint64_t new_channel_slot_count(const std::vector<SdiChannel>& channels);

// Appends a channel of that type: number = list length + 1, the slot count
// above, named after the type's shown name and the number ("ST 2110 3").
void add_video_channel(std::vector<SdiChannel>& channels, VideoSourceType type);

// After a type change: a name that begins with the old type's shown name
// gets the new one in its place ("SDI 3" -> "NDI 3"); any other name stays.
void rename_for_type_change(std::string& name, VideoSourceType before, VideoSourceType after);

// "Total Channels: " and, for each type with channels in the order SDI, NDI,
// ST 2110, ST 2022, its shown name and "(count)", joined by blanks.
std::string channel_count_text(const std::vector<SdiChannel>& channels);

// The channels of each group section and of "Ungrouped Channels", as
// positions in the channel list in ascending order. A channel belongs to the
// first group of the list with its group id; a channel whose group no longer
// exists is listed as ungrouped.
struct ChannelGrouping {
    std::vector<std::vector<size_t>> members;  // by position in the group list
    std::vector<size_t> ungrouped;
};
ChannelGrouping group_channels(const std::vector<SdiChannel>& channels, const std::vector<VideoSourceGroup>& groups);

// Removes the channel at that position (the ones behind move up and keep
// their numbers); false when there is none.
bool delete_video_channel(std::vector<SdiChannel>& channels, size_t position);

}  // namespace tarrow
