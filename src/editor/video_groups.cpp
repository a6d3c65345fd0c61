/*
 * Edits the group list and the channel list in place. A channel is tied to a group only by the id
 * it stores, so deleting a group also has to visit the channels. Reordering takes the positions
 * gathered for a group and swaps neighbouring members.
 */
#include "editor/video_groups.h"

#include <utility>

#include "editor/number_text.h"
#include "model/uuid.h"

namespace tarrow {

void create_video_group(std::vector<VideoSourceGroup>& groups, std::string& name_input,
                        std::string& description_input, Rgb& new_group_color) {
    VideoSourceGroup group;
    group.id = new_uuid_v4();
    // The default name is counted before the append: with two groups present, an unnamed one
    // becomes "Group 3".
    group.name = name_input.empty() ? number_text("Group ", groups.size() + 1) : name_input;
    group.description = description_input;
    group.color = new_group_color;
    groups.push_back(std::move(group));
    name_input.clear();
    description_input.clear();
    // The size now includes the new group, so the first one leads to entry 1 and the twentieth
    // wraps to entry 0.
    new_group_color = kGroupColorPalette[groups.size() % kGroupColorPalette.size()];
}

bool delete_video_group(std::vector<VideoSourceGroup>& groups, std::vector<SdiChannel>& channels, size_t position) {
    if (position >= groups.size()) return false;
    // Copied, since the erase destroys or overwrites the element it came from.
    const Uuid id = groups[position].id;
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(position));
    for (SdiChannel& channel : channels)
        if (channel.group_id == id) channel.group_id.reset();
    return true;
}

std::vector<size_t> collect_channel_indices_in_group(const std::vector<SdiChannel>& channels, const Uuid& id) {
    std::vector<size_t> out;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].group_id == id) out.push_back(i);
    return out;
}

void swap_channels(std::vector<SdiChannel>& channels, size_t a, size_t b) {
    std::swap(channels[a], channels[b]);
    // The first swap carried the numbers along; this one puts them back.
    std::swap(channels[a].channel_number, channels[b].channel_number);
}

// Both positions belong to the group, so `members` stays valid after a move. With members 1, 4, 6,
// moving k = 2 up swaps positions 6 and 4 and leaves 5 alone.
bool move_channel_in_group(std::vector<SdiChannel>& channels, std::span<const size_t> members, size_t k, bool up) {
    if (k >= members.size()) return false;
    if (up) {
        if (k == 0) return false;
        swap_channels(channels, members[k], members[k - 1]);
    } else {
        if (k + 1 >= members.size()) return false;
        swap_channels(channels, members[k], members[k + 1]);
    }
    return true;
}

}  // namespace tarrow
