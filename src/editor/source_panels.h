#pragma once
// The audio source column of the routing editor: the kind selector, the add
// control, the MADI scheme toggle, and the kind's sources in collapsible
// group sections (AES in one section), each with its action row and a grid
// of chips, descriptions, Ignore boxes and Delete buttons.

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/app.h"
#include "editor/source_lists.h"

namespace tarrow {

// What the column borrows for one frame.
struct SourceColumnRefs {
    uint8_t& source_view;
    SourceListRefs lists;
    bool& madi_sequential_numbering;
    uint32_t& embedded_group_size;
    std::vector<SdiChannel>& sdi_channels;
    std::optional<GroupNumberRequest>& group_number_request;
    ImGuiStorage& dialog_storage;  // where "Rename group" leaves its target
    bool& changed;
};

// The chip fill by theme and ignore flag.
ImVec4 source_chip_color(bool dark, bool ignored);

// The left column's scroll area and frame around audio_sources_panel.
void sources_column_scroll(SourceColumnRefs refs);
void audio_sources_panel(SourceColumnRefs refs);

}  // namespace tarrow
