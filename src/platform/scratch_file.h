#pragma once
// A new, empty file of the program's own in the temporary folder, for a
// library that can only write to a named file. Removed when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

class ScratchFile {
public:
    // Creates "<prefix>XXXXXX" (six random characters) in temp_directory(),
    // readable and writable by the user only.
    static Result<ScratchFile> create(std::string_view prefix);

    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    const std::filesystem::path& path() const { return path_; }

private:
    explicit ScratchFile(std::filesystem::path path) : path_(std::move(path)) {}
    void remove();
    std::filesystem::path path_;
};

}  // namespace tarrow
