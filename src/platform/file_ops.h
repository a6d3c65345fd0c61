#pragma once
// Single-file operations of the exports: a private file made only when none
// is there yet, and the identity of a file's current content, to tell whether
// a child process wrote it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// Creates `path` for the owner only and writes `bytes`. Fails when anything
// (also a symbolic link) already has that name; a partly written file is
// removed again.
Status create_private_file(const std::filesystem::path& path, std::string_view bytes);

// What changes whenever a file is written or replaced.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t size = 0;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// The first and the last bytes of a regular file, read from one opening of
// it: at most `head_bytes` and `tail_bytes` of them (they overlap in a short
// file), for a look at a file too large to read whole.
struct FileEnds {
    std::string head;
    std::string tail;
};
Result<FileEnds> read_file_ends(const std::filesystem::path& path, size_t head_bytes, size_t tail_bytes);

// The stamp of the file `path` leads to; nullopt when it cannot be read.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// Removes `path` when it is a regular file (not a link, folder or device);
// false when it is still there afterwards.
bool remove_regular_file(const std::filesystem::path& path);

}  // namespace tarrow
