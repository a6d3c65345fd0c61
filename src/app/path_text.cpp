#include "app/path_text.h"

namespace tarrow {

std::optional<std::string> final_name_component(const std::filesystem::path& path) {
    // "a/b/" has no final name, nor have "/" and "..".
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name.native();
}

}  // namespace tarrow
