#pragma once
// The routing editor: audio sources on the left, video channels on the
// right, and the two group dialogs.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "app/app.h"

namespace tarrow {

// Draws the editor in the central area and marks the configuration modified
// when anything in it changed the configuration this frame.
void show_routing_editor(App& app);

// One frame of the editor; returns whether the configuration changed.
bool routing_editor_root(std::vector<SdiChannel>& sdi_channels, std::vector<MadiChannel>& madi_channels,
                         std::vector<DanteChannel>& dante_channels, std::vector<WavesChannel>& waves_channels,
                         std::vector<MilanChannel>& milan_channels, std::vector<AesChannel>& aes_channels,
                         std::vector<EmbeddedChannel>& embedded_channels, std::vector<VideoSourceGroup>& video_groups,
                         uint8_t& source_view, bool& madi_sequential_numbering, uint32_t& embedded_group_size,
                         std::optional<GroupNumberRequest>& group_number_request, bool& add_group_open,
                         bool& edit_groups_open, std::set<Uuid>& collapsed_video_groups,
                         std::optional<Uuid>& reorder_group_id, bool& reorder_channels_open);

}  // namespace tarrow
