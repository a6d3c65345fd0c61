#include "shell/path_text.h"

namespace tarrow {

std::optional<std::string> final_name_component(const std::filesystem::path& path) {
    // Trailing separators and "." components do not count ("a/b/" and
    // "a/b/." end in "b"); a path ending in ".." or at the root has no name.
    std::optional<std::string> name;
    for (const std::filesystem::path& part : path) {
        const std::string& text = part.native();
        if (text.empty() || text == ".") continue;
        if (text == ".." || text == "/") {
            name.reset();
        } else {
            name = text;
        }
    }
    return name;
}

}  // namespace tarrow
