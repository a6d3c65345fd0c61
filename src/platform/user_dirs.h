#pragma once
// Per-user folders.

#include <filesystem>
#include <optional>

namespace tarrow {

// The program's configuration folder: $XDG_CONFIG_HOME/tarrow when that
// variable holds an absolute path, else $HOME/.config/tarrow; none when
// neither can be used.
std::optional<std::filesystem::path> user_config_dir();

}  // namespace tarrow
