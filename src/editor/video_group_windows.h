#pragma once
// Video source groups on screen: the groups toolbar above the channel list,
// the header row of a group's section, and the three floating windows (Add
// Video Source Group, Edit Video Source Groups, Reorder Channels).

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/records.h"

namespace tarrow {

struct App;

// "Video Source Groups:", " Add Group", " Edit Groups" and "(<n> groups)".
void video_groups_header(bool& add_group_open, bool& edit_groups_open, const std::vector<VideoSourceGroup>& groups);

// One row: the collapse button (which may flip `collapsed` and the group's
// entry in `collapsed_video_groups`), the colour patch, the name, the member
// count, the description and " Reorder".
void video_group_header_row(bool& collapsed, std::set<Uuid>& collapsed_video_groups, const VideoSourceGroup& group,
                            Rgb color, size_t member_count, std::optional<Uuid>& reorder_group_id,
                            bool& reorder_channels_open);

// Each window is drawn while its flag is set; each returns whether it
// changed the configuration.
bool show_add_group_window(bool& add_group_open, std::string& new_group_name_input,
                           std::string& new_group_description_input, Rgb& new_group_color,
                           std::vector<VideoSourceGroup>& video_groups);
bool show_edit_groups_window(bool& edit_groups_open, std::vector<VideoSourceGroup>& video_groups,
                             std::vector<SdiChannel>& sdi_channels, std::optional<Uuid>& reorder_group_id,
                             bool& reorder_channels_open);
bool show_reorder_channels_window(bool& reorder_channels_open, const std::optional<Uuid>& reorder_group_id,
                                  const std::vector<VideoSourceGroup>& video_groups,
                                  std::vector<SdiChannel>& sdi_channels);

// The three windows in the order Add, Edit, Reorder, at the end of the
// frame; true when any of them changed the configuration.
bool show_video_group_windows(App& app);

// Membership of a group id in a set kept in the current window's memory
// under `set_id` (the Edit window's collapsed rows): absent means not in it.
bool temp_id_set_contains(ImGuiStorage& storage, ImGuiID set_id, const Uuid& id);
void set_id_in_temp_set(ImGuiStorage& storage, ImGuiID set_id, bool in_set_now, const Uuid& id);

}  // namespace tarrow
