#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/utf8.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

Error system_error_text(int code) { return Error{std::generic_category().message(code)}; }

// Follows a chain of symbolic links (also a dangling one) to the path that
// is finally written, so replacing the file keeps the link in place.
fs::path resolve_links(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

std::string random_suffix() {
    static std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string out;
    unsigned value = device();
    for (int i = 0; i < 8; ++i) {
        out += digits[value & 0xF];
        value >>= 4;
    }
    return out;
}

// Writes every byte, retrying after interruptions and short writes.
bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool path_reachable(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Result<std::string> read_file_bytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return system_error_text(errno);
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return system_error_text(EISDIR);
        }
        if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return system_error_text(code);
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

Result<std::string> read_utf8_file(const fs::path& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return bytes;
    if (!is_valid_utf8(bytes.value())) return Error{"stream did not contain valid UTF-8"};
    return bytes;
}

Status write_file_atomic(const fs::path& path, std::string_view bytes) {
    const fs::path target = resolve_links(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat original {};
    const bool existing = ::stat(target.c_str(), &original) == 0;
    if (existing && S_ISDIR(original.st_mode)) return system_error_text(EISDIR);

    // A new file gets the default mode (0666 less the umask), which the
    // kernel applies to this open.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().native() + ".tmp-" + random_suffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return system_error_text(errno);
    }
    if (fd < 0) return system_error_text(EEXIST);

    const auto fail = [&](int code) -> Status {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return system_error_text(code);
    };

    if (existing) {
        if (::fchmod(fd, original.st_mode & 07777) != 0) return fail(errno);
        // Keep the owner where we may (running as another user with rights
        // to the folder); a refusal leaves the file ours, which is fine.
        if (original.st_uid != ::geteuid() || original.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, original.st_uid, original.st_gid);
        }
    }
    if (!write_all(fd, bytes)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);

    // Make the rename itself durable; a failure here no longer endangers
    // either version of the file.
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return ok_status();
}

fs::path temp_directory() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && *tmpdir != '\0') return fs::path(tmpdir);
    return fs::path("/tmp");
}

}  // namespace tarrow
