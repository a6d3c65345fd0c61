#include "editor/video_column.h"

#include <imgui.h>

namespace tarrow {

// The video channel list is not built yet: an empty scroll area holds its place.
void video_column_scroll(std::vector<SdiChannel>&, bool&, bool&, bool&, std::vector<VideoSourceGroup>&,
                         std::set<Uuid>&, std::optional<Uuid>&, bool&, std::vector<MadiChannel>&,
                         std::vector<DanteChannel>&, std::vector<WavesChannel>&, std::vector<MilanChannel>&,
                         std::vector<AesChannel>&, std::vector<EmbeddedChannel>&) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, ImGui::GetStyle().FrameRounding);
    ImGui::BeginChild("##video_column_scroll", ImVec2(0, 0), true);
    ImGui::PopStyleVar(2);
    ImGui::EndChild();
}

}  // namespace tarrow
