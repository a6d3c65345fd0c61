#pragma once
// Paths as UTF-8 text.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/utf8.h"

namespace tarrow {

// The path as UTF-8 text for messages: invalid sequences become U+FFFD.
std::string display_path(const std::filesystem::path& path);

}  // namespace tarrow
