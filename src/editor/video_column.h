#pragma once
// The right column of the routing editor: the video channel list in its own
// scroll area, with the groups toolbar, the group sections and each
// channel's slot squares. It sets `changed` when it changes the
// configuration.

#include <optional>
#include <set>
#include <vector>

#include "editor/source_lists.h"
#include "model/records.h"

namespace tarrow {

// What the column borrows for one frame.
struct VideoColumnRefs {
    std::vector<SdiChannel>& sdi_channels;
    bool& changed;
    bool& add_group_open;
    bool& edit_groups_open;
    std::vector<VideoSourceGroup>& video_groups;
    std::set<Uuid>& collapsed_video_groups;
    std::optional<Uuid>& reorder_group_id;
    bool& reorder_channels_open;
    SourceListRefs lists;  // for resolving drops and the MADI labels of squares
};

void video_column_scroll(VideoColumnRefs refs);

}  // namespace tarrow
