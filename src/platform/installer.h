#pragma once
// The last steps of installing an update: the verified package is written to
// a fresh folder that only this user can enter, under a fixed name, and
// started from there as a program of its own.

#include <filesystem>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// Makes a new private folder (mode 0700) in the temporary folder and writes
// `bytes` there as a new executable file called `file_name` (mode 0700),
// flushed to disk. Returns the file's path; on failure nothing is left.
Result<std::filesystem::path> write_installer(std::string_view file_name, std::string_view bytes);

// Removes an installer that write_installer wrote, with its folder, so that
// nothing of it is left (for an install stopped before the start).
void remove_installer(const std::filesystem::path& installer);

// Starts the program at `path` (absolute) with no arguments, from an
// argument vector, in a session of its own, standard input from /dev/null,
// and does not wait for it: it is handed over (platform/process.h), so that
// the system, not this program, collects it when it ends. An error means it
// could not be started.
Status start_installer(const std::filesystem::path& path);

}  // namespace tarrow
