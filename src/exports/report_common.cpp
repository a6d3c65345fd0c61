#include "exports/report_common.h"

#include "platform/dialogs.h"

namespace tarrow {

std::string madi_number_key(const MadiChannel& c) {
    std::string out = std::to_string(c.major);
    out += '.';
    out += std::to_string(c.minor);
    out += ' ';
    out += c.side;
    return out;
}

const VideoSourceGroup* find_video_group(const std::optional<Uuid>& id, const std::vector<VideoSourceGroup>& groups) {
    if (!id) return nullptr;
    for (const VideoSourceGroup& group : groups)
        if (group.id == *id) return &group;
    return nullptr;
}

std::optional<std::filesystem::path> choose_export_target(const char* filter_name, const char* extension,
                                                          const std::string& default_name) {
    return pick_file_to_save({{filter_name, {extension}}, {"All files", {"*"}}}, std::nullopt, default_name);
}

}  // namespace tarrow
