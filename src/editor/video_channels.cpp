/*
 * Holds the edits and counts behind the video channel list as plain functions on vectors, with no
 * drawing. A new channel takes its slot count from the front of the list and its number from the
 * list's length, both read before it is appended. Grouping and deletion speak in list positions,
 * so a ChannelGrouping goes stale once the list is changed.
 */
#include "editor/video_channels.h"

#include <unordered_map>

#include "editor/number_text.h"
#include "model/uuid.h"
#include "model/video.h"

namespace tarrow {

namespace {
constexpr VideoSourceType kTypes[] = {VideoSourceType::SDI, VideoSourceType::NDI, VideoSourceType::ST2110,
                                      VideoSourceType::ST2022};
constexpr uint64_t kLargestSlotCount = 32;
constexpr uint64_t kDefaultSlotCount = 16;
}  // namespace

uint64_t new_channel_slot_count(const std::vector<SdiChannel>& channels) {
    // The count is unsigned, so one upper bound is enough: a first channel with 0 slots passes on
    // 0, one with 64 gives 16.
    if (channels.empty() || channels.front().embedded_audio_count > kLargestSlotCount) return kDefaultSlotCount;
    return channels.front().embedded_audio_count;
}

void add_video_channel(std::vector<SdiChannel>& channels, VideoSourceType type) {
    const auto number = static_cast<uint32_t>(channels.size() + 1);
    SdiChannel channel = new_sdi_channel(number, new_channel_slot_count(channels));
    channel.source_type = type;
    channel.name = number_text(std::string(shown_name(type)) + " ", number);
    channels.push_back(std::move(channel));
}

void rename_for_type_change(std::string& name, VideoSourceType before, VideoSourceType after) {
    if (before == after) return;
    const std::string_view old_prefix = shown_name(before);
    // What follows the prefix is kept: "SDI Stage" turned to NDI becomes "NDI Stage".
    if (name.starts_with(old_prefix)) name.replace(0, old_prefix.size(), shown_name(after));
}

std::string channel_count_text(const std::vector<SdiChannel>& channels) {
    size_t counts[std::size(kTypes)] = {};
    // The enum value is the index, so the four types must have values within 0 to 3.
    for (const SdiChannel& c : channels) ++counts[static_cast<size_t>(c.source_type)];
    std::string text = "Total Channels:";
    for (VideoSourceType type : kTypes) {
        const size_t n = counts[static_cast<size_t>(type)];
        if (n == 0) continue;
        text += ' ';
        text += shown_name(type);
        text += number_text(" (", n, ")");
    }
    return text;
}

ChannelGrouping group_channels(const std::vector<SdiChannel>& channels, const std::vector<VideoSourceGroup>& groups) {
    ChannelGrouping out;
    out.members.resize(groups.size());
    std::unordered_map<Uuid, size_t, UuidHash> position_of;
    position_of.reserve(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) position_of.try_emplace(groups[g].id, g);  // the first one counts
    for (size_t i = 0; i < channels.size(); ++i) {
        // A channel without a group id takes end() at once and so shares the ungrouped branch with
        // an id that matches no group.
        const auto found = channels[i].group_id ? position_of.find(*channels[i].group_id) : position_of.end();
        if (found != position_of.end())
            out.members[found->second].push_back(i);
        else
            out.ungrouped.push_back(i);
    }
    return out;
}

bool delete_video_channel(std::vector<SdiChannel>& channels, size_t position) {
    if (position >= channels.size()) return false;
    channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

}  // namespace tarrow
