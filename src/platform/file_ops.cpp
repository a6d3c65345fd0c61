/*
 * Creates private files, reads the two ends of a file, stamps a file's state and removes regular
 * files. Each function starts from a path, keeps no descriptor open between calls and reports
 * failure through its return value.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/system_error.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// Reads up to `size` bytes from `offset` on; fewer where the file ends.
Result<std::string> read_at(int fd, off_t offset, size_t size) {
    std::string bytes(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, offset + static_cast<off_t>(done));
        // The file ended earlier than its measured size, so the result is cut to what was read.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return system_error_text(errno);
        }
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

Status create_private_file(const fs::path& path, std::string_view bytes) {
    // Without this, a write past the process's file size limit would raise SIGXFSZ and end the
    // program; ignored, the write fails with an error instead.
    ignore_file_size_signal();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return system_error_text(errno);
    size_t done = 0;
    int code = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Closing can report a late write error; an error from the loop came first and is kept.
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(path.c_str());
        return system_error_text(code);
    }
    return ok_status();
}

Result<FileEnds> read_file_ends(const fs::path& path, size_t head_bytes, size_t tail_bytes) {
    // Non-blocking, so that opening a pipe does not wait for a writer before the type check below
    // turns it away.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) return system_error_text(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return system_error_text(errno);
    if (S_ISDIR(st.st_mode)) return system_error_text(EISDIR);
    if (!S_ISREG(st.st_mode)) return Error{"Not a regular file"};
    const auto size = static_cast<uint64_t>(st.st_size);
    auto head = read_at(fd.get(), 0, static_cast<size_t>(std::min<uint64_t>(size, head_bytes)));
    if (!head) return Error{head.error()};
    // Capped at the file size so the offset cannot go below zero: 10 bytes with a tail of 4 start
    // at 6, 3 bytes start at 0.
    const uint64_t tail_size = std::min<uint64_t>(size, tail_bytes);
    auto tail = read_at(fd.get(), static_cast<off_t>(size - tail_size), static_cast<size_t>(tail_size));
    if (!tail) return Error{tail.error()};
    return FileEnds{std::move(head.value()), std::move(tail.value())};
}

std::optional<FileStamp> file_stamp(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

bool remove_regular_file(const fs::path& path) {
    struct stat st {};
    // Looks at the name itself, so a link is refused rather than followed; a name already gone
    // counts as removed.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace tarrow
