/*
 * Draws one frame of the editor: two child windows side by side, then the two group dialogs.
 * show_routing_editor spreads the fields of App into references, and routing_editor_root passes
 * them on to the columns, which edit the configuration in place and report edits through one
 * shared flag. The dialogs come after both columns, so a request stored by the sources column this
 * frame reaches its dialog in the same frame.
 */
#include "editor/routing_editor.h"

#include <imgui.h>

#include "editor/group_dialogs.h"
#include "editor/source_panels.h"
#include "editor/video_column.h"

namespace tarrow {

void show_routing_editor(App& app) {
    const bool changed = routing_editor_root(
        app.sdi_channels, app.madi_channels, app.dante_channels, app.waves_channels, app.milan_channels,
        app.aes_channels, app.embedded_channels, app.video_groups, app.source_view, app.madi_sequential_numbering,
        app.embedded_group_size, app.group_number_request, app.add_group_open, app.edit_groups_open,
        app.collapsed_video_groups, app.reorder_group_id, app.reorder_channels_open);
    // Only set, not cleared here: a frame without edits must leave the mark of an earlier one
    // standing.
    if (changed) app.modified = true;
}

bool routing_editor_root(std::vector<SdiChannel>& sdi_channels, std::vector<MadiChannel>& madi_channels,
                         std::vector<DanteChannel>& dante_channels, std::vector<WavesChannel>& waves_channels,
                         std::vector<MilanChannel>& milan_channels, std::vector<AesChannel>& aes_channels,
                         std::vector<EmbeddedChannel>& embedded_channels, std::vector<VideoSourceGroup>& video_groups,
                         uint8_t& source_view, bool& madi_sequential_numbering, uint32_t& embedded_group_size,
                         std::optional<GroupNumberRequest>& group_number_request, bool& add_group_open,
                         bool& edit_groups_open, std::set<Uuid>& collapsed_video_groups,
                         std::optional<Uuid>& reorder_group_id, bool& reorder_channels_open) {
    bool changed = false;
    // The rename target lives in the memory of the window the editor is drawn in.
    ImGuiStorage& dialog_storage = *ImGui::GetStateStorage();
    const SourceListRefs lists{madi_channels, dante_channels, waves_channels,
                               milan_channels, aes_channels,  embedded_channels};

    // Two columns side by side, tops aligned: 35 % for the sources.
    const ImVec2 available = ImGui::GetContentRegionAvail();
    if (ImGui::BeginChild("##sources_column", ImVec2(available.x * 0.35f, available.y)))
        sources_column_scroll({source_view, lists, madi_sequential_numbering, embedded_group_size, sdi_channels,
                               group_number_request, dialog_storage, changed});
    // ImGui wants EndChild after every BeginChild, even when that returned false, so the call
    // stands outside the if.
    ImGui::EndChild();
    ImGui::SameLine();
    if (ImGui::BeginChild("##video_column", ImVec2(0, available.y)))
        video_column_scroll({sdi_channels, changed, add_group_open, edit_groups_open, video_groups,
                             collapsed_video_groups, reorder_group_id, reorder_channels_open, lists});
    ImGui::EndChild();

    // Two separate ifs, not one joined by ||, so that the second dialog is called even when the
    // first reports a change.
    if (change_group_number_dialog(group_number_request, lists, sdi_channels)) changed = true;
    if (rename_embedded_group_dialog(dialog_storage, embedded_channels)) changed = true;
    return changed;
}

}  // namespace tarrow
