#pragma once
// Whole-file reading and writing. Project files and the settings file are
// always read and written whole; writes replace the file atomically where the
// folder allows it, so that a crash or a full disk never leaves a truncated
// file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// True when the file's metadata can be read (it exists and can be reached).
bool path_reachable(const std::filesystem::path& path);

// Files that the program reads whole (images, settings, projects) stay far
// below this size unless a caller sets a limit of its own.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t{256} << 20;

// The whole file as bytes; the error is the system's text. Only a regular
// file of at most `max_bytes` is read: a folder, a pipe, a device or a larger
// file is refused before anything is read. The checks look at the opened
// file, and opening never waits for a pipe's writer. The string's capacity
// leaves at least `spare_capacity` bytes after the text, for a parser that
// may read past the end of its text.
Result<std::string> read_file_bytes(const std::filesystem::path& path, uint64_t max_bytes = kMaxWholeFileBytes,
                                    size_t spare_capacity = 0);

// The whole file, which must be valid UTF-8; limits as read_file_bytes.
Result<std::string> read_utf8_file(const std::filesystem::path& path, uint64_t max_bytes = kMaxWholeFileBytes);

// Success, or the error that read_utf8_file gives for bytes that are not
// valid UTF-8: for a reader of read_file_bytes whose parser checks UTF-8
// itself, and that checks here only what its parser refused.
Status check_utf8(std::string_view bytes);

// Replaces the contents of the file at `path` with `bytes`. A symbolic link
// is followed so the link stays a link. An existing target must be a regular
// file that the caller may write and whose mode leaves some write permission
// (root may write any file, but a file its owner marked read-only stays
// untouched also then). The bytes go to a temporary file in the target's
// folder, which is flushed to disk and renamed over the target; the target's
// permissions and owner carry over. When the folder takes no new file, an
// existing target is written in place, after claiming the room it needs, so
// a full disk or a size limit still leaves the old contents whole. On any
// failure the temporary file is removed.
Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// A file that replaces `path` once a writer other than this program (a
// child process writing a named file) has filled it: a new hidden file made
// as write_file_atomic makes its own, in the folder of the file `path` leads
// to, with the mode and owner of the file there; the same checks of that
// file. Where the folder takes no new file but the file there may be
// written, the hidden file lies in the temporary folder (for the owner
// only) and its contents are written over that file in place. The caller
// removes the hidden file unless it commits it.
struct ReplacementFile {
    std::filesystem::path hidden;  // what the writer writes
    std::filesystem::path target;  // what it replaces (links followed)
    bool in_place = false;         // its contents are written over the target
};
Result<ReplacementFile> create_replacement_file(const std::filesystem::path& path);

// Puts the hidden file's contents in the target's place, flushed to disk:
// renamed over it, or written in place as write_file_atomic does. The hidden
// file is gone afterwards, also on failure.
Status commit_replacement_file(const ReplacementFile& file);

// Whether write_file_atomic would take `path` as its target: one it may
// replace, or no file there yet in a folder that takes a new file (asked by
// making a trial file there and removing it); the error says why not. For
// writers that cannot use write_file_atomic (a child process writing the
// file).
Status check_replaceable(const std::filesystem::path& path);

// Makes a write beyond the file-size limit fail as an ordinary error instead
// of ending the program.
void ignore_file_size_signal();

// The folder for temporary files: $TMPDIR when set, else /tmp.
std::filesystem::path temp_directory();

}  // namespace tarrow
