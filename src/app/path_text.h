#pragma once
// Showing file paths as text: names that are not valid UTF-8 must never reach
// the screen as raw bytes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarrow {

bool is_valid_utf8(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

// The final name component of the path, or none when the path has none.
std::optional<std::string> final_name_component(const std::filesystem::path& path);

}  // namespace tarrow
