#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <random>

#include "platform/descriptor.h"
#include "platform/system_error.h"
#include "platform/utf8.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

const char* const kNotRegularFile = "Not a regular file";

std::string size_text(uint64_t bytes) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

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

// Opens an existing target for writing, which asks the system whether we
// may write it (the open changes nothing), and checks that it is a regular
// file whose mode leaves some write permission: root may write any file, but
// one its owner marked read-only stays untouched. Without a file there,
// `existing` stays empty.
Status open_existing_target(const fs::path& target, Descriptor& existing, struct stat& original) {
    existing.adopt(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!existing) return errno == ENOENT ? ok_status() : Status(system_error_text(errno));
    if (::fstat(existing.get(), &original) != 0) return system_error_text(errno);
    if (!S_ISREG(original.st_mode)) return Error{kNotRegularFile};
    if ((original.st_mode & 0222) == 0) return system_error_text(EACCES);
    return ok_status();
}

// A hidden name of fixed length, whatever the length of the target's name.
std::string temp_file_name() {
    static std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string out = ".tarrow-";
    unsigned value = device();
    for (int i = 0; i < 8; ++i) {
        out += digits[value & 0xF];
        value >>= 4;
    }
    return out + ".tmp";
}

// Creates a new file with a hidden name in `folder` for writing; -1 with
// errno set when the folder takes no new file.
int create_temp_file(const fs::path& folder, fs::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / temp_file_name();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The folder a (link-resolved) target lies in.
fs::path folder_of(const fs::path& target) {
    fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Writes every byte from `offset` on, retrying after interruptions and short
// writes; false with errno set on failure.
bool write_all(int fd, std::string_view bytes, off_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes over the contents of the open regular file `fd` of `old_size` bytes.
// Not atomic: the room for a longer text is claimed before the first byte is
// overwritten, so that a full disk or a size limit fails the write while the
// old contents are still whole.
Status write_in_place(int fd, off_t old_size, std::string_view bytes) {
    const off_t new_size = static_cast<off_t>(bytes.size());
    if (new_size > old_size) {
        const int code = ::posix_fallocate(fd, old_size, new_size - old_size);
        if (code != 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd, old_size);
            return system_error_text(code);
        }
    }
    if (!write_all(fd, bytes, 0)) return system_error_text(errno);
    if (::ftruncate(fd, new_size) != 0) return system_error_text(errno);
    if (::fsync(fd) != 0) return system_error_text(errno);
    return ok_status();
}

// Gives the new file `fd` the mode of the file it replaces, and its owner
// where we may (running as another user with rights to the folder); a
// refusal of the owner leaves the file ours, which is fine. False with errno
// set when the mode cannot be set.
bool carry_over_mode_and_owner(int fd, const struct stat& existing) {
    if (::fchmod(fd, existing.st_mode & 07777) != 0) return false;
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
    }
    return true;
}

// Renames the complete, flushed `temp` over `target` and makes the rename
// itself durable; false with errno set when the rename fails. A failure
// after the rename no longer endangers either version of the file.
bool rename_durably(const fs::path& temp, const fs::path& folder, const fs::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) return false;
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
    return true;
}

// Writes `bytes` to a new temporary file in `folder` and renames it over
// `target`. An `existing` target passes on its mode and owner.
Status replace_through_temp_file(int temp_fd, const fs::path& temp, const fs::path& folder, const fs::path& target,
                                 const struct stat* existing, std::string_view bytes) {
    Descriptor fd(temp_fd);
    const auto fail = [&](int code) -> Status {
        fd.reset();
        ::unlink(temp.c_str());
        return system_error_text(code);
    };

    if (existing != nullptr && !carry_over_mode_and_owner(fd.get(), *existing)) return fail(errno);
    if (!write_all(fd.get(), bytes, 0)) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (!fd.reset()) return fail(errno);
    if (!rename_durably(temp, folder, target)) return fail(errno);
    return ok_status();
}

}  // namespace

bool path_reachable(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Result<std::string> read_file_bytes(const fs::path& path, uint64_t max_bytes, size_t spare_capacity) {
    // Non-blocking, so that opening a pipe does not wait for a writer; the
    // flag changes nothing for the regular files that are read.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) return system_error_text(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return system_error_text(errno);
    if (S_ISDIR(st.st_mode)) return system_error_text(EISDIR);
    if (!S_ISREG(st.st_mode)) return Error{kNotRegularFile};
    const Error too_large{"File is larger than " + size_text(max_bytes)};
    if (static_cast<uint64_t>(st.st_size) > max_bytes) return too_large;

    try {
        // Straight into the text, whose capacity leaves the spare room asked for.
        std::string bytes;
        bytes.reserve(static_cast<size_t>(st.st_size) + spare_capacity);
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
            if (n == 0) break;  // the file shrank while it was read
            if (n < 0) {
                if (errno == EINTR) continue;
                return system_error_text(errno);
            }
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
        // The file may also grow while it is read.
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                return system_error_text(errno);
            }
            if (bytes.size() + static_cast<size_t>(n) > max_bytes) return too_large;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        if (bytes.capacity() - bytes.size() < spare_capacity) bytes.reserve(bytes.size() + spare_capacity);
        return bytes;
    } catch (const std::bad_alloc&) {
        return system_error_text(ENOMEM);
    }
}

Result<std::string> read_utf8_file(const fs::path& path, uint64_t max_bytes) {
    auto bytes = read_file_bytes(path, max_bytes);
    if (!bytes) return bytes;
    if (Status utf8 = check_utf8(bytes.value()); !utf8) return Error{utf8.error()};
    return bytes;
}

Status check_utf8(std::string_view bytes) {
    if (!is_valid_utf8(bytes)) return Error{"stream did not contain valid UTF-8"};
    return ok_status();
}

Status check_replaceable(const fs::path& path) {
    const fs::path target = resolve_links(path);
    Descriptor existing;
    struct stat original {};
    if (auto may = open_existing_target(target, existing, original); !may || existing) return may;
    // No file there yet: the folder must take a new one, which a trial file,
    // made as a save makes its own and removed at once, asks the system.
    fs::path trial;
    const Descriptor made(create_temp_file(folder_of(target), trial));
    if (!made) return system_error_text(errno);
    ::unlink(trial.c_str());
    return ok_status();
}

Status write_file_atomic(const fs::path& path, std::string_view bytes) {
    ignore_file_size_signal();
    const fs::path target = resolve_links(path);
    const fs::path folder = folder_of(target);

    Descriptor existing;
    struct stat original {};
    if (auto may = open_existing_target(target, existing, original); !may) return may;

    // A new file gets the default mode (0666 less the umask), which the
    // kernel applies to this open.
    fs::path temp;
    const int temp_fd = create_temp_file(folder, temp);
    if (temp_fd < 0) {
        if ((errno == EACCES || errno == EPERM) && existing)
            return write_in_place(existing.get(), original.st_size, bytes);
        return system_error_text(errno);
    }
    return replace_through_temp_file(temp_fd, temp, folder, target, existing ? &original : nullptr, bytes);
}

void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

fs::path temp_directory() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && *tmpdir != '\0') return fs::path(tmpdir);
    return fs::path("/tmp");
}

Result<ReplacementFile> create_replacement_file(const fs::path& path) {
    ignore_file_size_signal();
    const fs::path target = resolve_links(path);
    Descriptor existing;
    struct stat original {};
    if (auto may = open_existing_target(target, existing, original); !may) return Error{may.error()};

    fs::path hidden;
    Descriptor fd(create_temp_file(folder_of(target), hidden));
    if (!fd) {
        if ((errno != EACCES && errno != EPERM) || !existing) return system_error_text(errno);
        // Written in place later: meanwhile the new contents are the user's
        // alone.
        fd.adopt(create_temp_file(temp_directory(), hidden));
        if (!fd) return system_error_text(errno);
        if (::fchmod(fd.get(), 0600) != 0) {
            const int code = errno;
            ::unlink(hidden.c_str());
            return system_error_text(code);
        }
        return ReplacementFile{hidden, target, true};
    }
    if (existing && !carry_over_mode_and_owner(fd.get(), original)) {
        const int code = errno;
        ::unlink(hidden.c_str());
        return system_error_text(code);
    }
    return ReplacementFile{hidden, target, false};
}

Status commit_replacement_file(const ReplacementFile& file) {
    if (file.in_place) {
        const Result<std::string> bytes = read_file_bytes(file.hidden);
        ::unlink(file.hidden.c_str());
        if (!bytes) return Error{bytes.error()};
        return write_file_atomic(file.target, bytes.value());
    }
    const auto fail = [&](int code) -> Status {
        ::unlink(file.hidden.c_str());
        return system_error_text(code);
    };
    {
        const Descriptor fd(::open(file.hidden.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return fail(errno);
        if (::fsync(fd.get()) != 0) return fail(errno);
    }
    if (!rename_durably(file.hidden, folder_of(file.target), file.target)) return fail(errno);
    return ok_status();
}

}  // namespace tarrow
