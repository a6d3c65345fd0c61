#include "exports/report_common.h"

#include <iostream>

#include "platform/dialogs.h"

#ifndef TARROW_DOWNLOAD_PAGE_URL
#error "TARROW_DOWNLOAD_PAGE_URL is set by the build"
#endif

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

const char* download_page_address() { return TARROW_DOWNLOAD_PAGE_URL; }

std::optional<std::filesystem::path> choose_export_target(const char* filter_name, const char* extension,
                                                          const std::string& default_name) {
    return pick_file_to_save({{filter_name, {extension}}, {"All files", {"*"}}}, std::nullopt, default_name);
}

void report_export_failure(std::string_view lead, const std::string& error, std::string_view closing) {
    std::cerr << lead << ' ' << error << std::endl;
    std::string text(lead);
    text += "\n\n";
    text += error;
    if (!closing.empty()) {
        text += "\n\n";
        text += closing;
    }
    show_error_message("Export Error", text);
}

}  // namespace tarrow
