#pragma once
// The two group dialogs of the routing editor: Change Group Number (while a
// request is pending) and Rename Embedded Group (while a target is stored).

#include <imgui.h>

#include <optional>
#include <vector>

#include "app/app.h"
#include "editor/source_lists.h"

namespace tarrow {

// Each returns whether a source record changed.
bool change_group_number_dialog(std::optional<GroupNumberRequest>& request, SourceListRefs lists,
                                std::vector<SdiChannel>& sdi_channels);
bool rename_embedded_group_dialog(ImGuiStorage& storage, std::vector<EmbeddedChannel>& embedded);

}  // namespace tarrow
