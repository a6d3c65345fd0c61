/*
 * Finds the configuration folder from the environment alone, trying one variable after the other;
 * nothing on disk is looked at or created.
 */
#include "platform/user_dirs.h"

#include <cstdlib>

namespace tarrow {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_env_path(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails the slash test too, so it counts as unset.
    if (value == nullptr || *value != '/') return std::nullopt;
    return fs::path(value);
}

}  // namespace

std::optional<fs::path> user_config_dir() {
    if (auto xdg = absolute_env_path("XDG_CONFIG_HOME")) return *xdg / "tarrow";
    if (auto home = absolute_env_path("HOME")) return *home / ".config" / "tarrow";
    return std::nullopt;
}

}  // namespace tarrow
