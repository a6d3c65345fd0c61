#pragma once
// The right column of the routing editor: the video channel list in its own
// scroll area. It sets `changed` when it changes the configuration.

#include <optional>
#include <set>
#include <vector>

#include "model/records.h"

namespace tarrow {

void video_column_scroll(std::vector<SdiChannel>& sdi_channels, bool& changed, bool& add_group_open,
                         bool& edit_groups_open, std::vector<VideoSourceGroup>& video_groups,
                         std::set<Uuid>& collapsed_video_groups, std::optional<Uuid>& reorder_group_id,
                         bool& reorder_channels_open, std::vector<MadiChannel>& madi_channels,
                         std::vector<DanteChannel>& dante_channels, std::vector<WavesChannel>& waves_channels,
                         std::vector<MilanChannel>& milan_channels, std::vector<AesChannel>& aes_channels,
                         std::vector<EmbeddedChannel>& embedded_channels);

}  // namespace tarrow
