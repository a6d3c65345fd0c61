#pragma once
// The lines of a text, without their CR LF or LF ends.

#include <string_view>
#include <vector>

namespace tarrow {

// A text ending in a line end has no empty line after it; an empty text has
// no lines.
inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace tarrow
