/*
 * Ownership of the file rests on the stored path alone: an empty path means nothing to unlink.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/system_error.h"

namespace tarrow {

Result<ScratchFile> ScratchFile::create(std::string_view prefix) {
    std::string pattern = (temp_directory() / (std::string(prefix) + "XXXXXX")).string();
    // Overwrites the X's in place, so pattern then holds the real name.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return system_error_text(errno);
    ::close(fd);
    return ScratchFile(std::filesystem::path(pattern));
}

// A moved-from path is unspecified, so clearing it keeps the other destructor from unlinking this
// file.
ScratchFile::ScratchFile(ScratchFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    // Self-assignment would otherwise delete the file still in use.
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

ScratchFile::~ScratchFile() { remove(); }

void ScratchFile::remove() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace tarrow
