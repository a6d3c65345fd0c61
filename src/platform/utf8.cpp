/*
 * Turns a path's native bytes into text fit for messages.
 */
#include "platform/utf8.h"

namespace tarrow {

std::string display_path(const std::filesystem::path& path) { return valid_utf8(path.native()); }

}  // namespace tarrow
