#pragma once
// Whole-file reading and writing. Project files and the settings file are
// always read and written whole; writes replace the file atomically so that
// a crash or a full disk never leaves a truncated file behind.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// True when the file's metadata can be read (it exists and can be reached).
bool path_reachable(const std::filesystem::path& path);

// The whole file as bytes; the error is the system's text.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The whole file, which must be valid UTF-8.
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// Writes `bytes` to a temporary file in the target's folder, flushes it to
// disk and renames it over the target. An existing target keeps its
// permissions; a symbolic link is followed so the link stays a link. On any
// failure the temporary file is removed and the target is left untouched.
Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// The folder for temporary files: $TMPDIR when set, else /tmp.
std::filesystem::path temp_directory();

}  // namespace tarrow
