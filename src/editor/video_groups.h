#pragma once
// Video source groups as plain functions: the colour palette and the default
// colour of the next group, creating and deleting groups, a group's member
// channels and moving a channel within its group.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace tarrow {

inline constexpr std::array<Rgb, 20> kGroupColorPalette = {{
    {244, 67, 54},  {233, 30, 99},  {156, 39, 176}, {103, 58, 183}, {63, 81, 181},
    {33, 150, 243}, {3, 169, 244},  {0, 188, 212},  {0, 150, 136},  {76, 175, 80},
    {139, 195, 74}, {205, 220, 57}, {255, 235, 59}, {255, 193, 7},  {255, 152, 0},
    {255, 87, 34},  {121, 85, 72},  {158, 158, 158}, {96, 125, 139}, {0, 0, 0},
}};

// How a group without a colour is shown: in its section header of the
// channel list, and in the Edit window.
inline constexpr Rgb kGroupHeaderDefaultColor{0x42, 0xA5, 0xF5};
inline constexpr Rgb kEditGroupDefaultColor{0x80, 0x80, 0x80};

// Appends a group made from the Add window's inputs: a new id, the typed
// name or "Group <n>" when it is empty, the description and the chosen
// colour. Empties the inputs and sets the next colour to palette entry
// (number of groups now) modulo 20.
void create_video_group(std::vector<VideoSourceGroup>& groups, std::string& name_input,
                        std::string& description_input, Rgb& new_group_color);

// Removes the group at that position and clears the group of the channels
// that named it; false when there is none.
bool delete_video_group(std::vector<VideoSourceGroup>& groups, std::vector<SdiChannel>& channels, size_t position);

// Positions of the channels whose group is `id`, in list order.
std::vector<size_t> collect_channel_indices_in_group(const std::vector<SdiChannel>& channels, const Uuid& id);

// Swaps the whole channels at positions a and b except their numbers, which
// stay with the positions.
void swap_channels(std::vector<SdiChannel>& channels, size_t a, size_t b);

// Moves member k of a group (positions `members`) one place up or down
// within the group; false when it is already first or last.
bool move_channel_in_group(std::vector<SdiChannel>& channels, std::span<const size_t> members, size_t k, bool up);

}  // namespace tarrow
