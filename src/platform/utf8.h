#pragma once
// UTF-8 checks for texts that come from outside (files, paths).

#include <filesystem>
#include <string>
#include <string_view>

namespace tarrow {

// Strict check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The path as UTF-8 text for messages: invalid sequences become U+FFFD.
std::string display_path(const std::filesystem::path& path);

}  // namespace tarrow
