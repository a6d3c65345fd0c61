#pragma once
// Showing file paths as text.

#include <filesystem>
#include <optional>
#include <string>

namespace tarrow {

// The final name component of the path (raw bytes), or none when the path
// has none.
std::optional<std::string> final_name_component(const std::filesystem::path& path);

}  // namespace tarrow
