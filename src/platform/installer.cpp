#include "platform/installer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace tarrow {

namespace fs = std::filesystem;

namespace {

Error system_error_text(std::string_view doing, int code) {
    return Error{std::string(doing) + ": " + std::generic_category().message(code)};
}

}  // namespace

Result<fs::path> write_installer(std::string_view file_name, std::string_view bytes) {
    if (file_name.empty() || file_name.find('/') != std::string_view::npos || file_name == "." || file_name == "..")
        return Error{"Invalid installer name."};
    std::string pattern = (temp_directory() / "tarrow-update-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return system_error_text("Could not make a folder for the installer", errno);
    const fs::path folder(pattern);
    const fs::path file = folder / fs::path(std::string(file_name));

    // The folder is new and only ours, so nothing else can stand at the
    // file's name or see it before it is complete.
    const Status written = write_file_atomic(file, bytes);
    if (!written || ::chmod(file.c_str(), 0700) != 0) {
        const std::string reason = written ? std::generic_category().message(errno) : written.error();
        remove_installer(file);
        return Error{"Could not write the installer: " + reason};
    }
    return file;
}

void remove_installer(const fs::path& installer) {
    ::unlink(installer.c_str());
    ::rmdir(installer.parent_path().c_str());
}

Status start_installer(const fs::path& path) {
    const std::string program = path.string();
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    int spawned = 0;
    // Another thread starting a program at the moment the installer was
    // written may still hold its descriptor for an instant ("text file busy").
    for (int attempt = 0; attempt < 20; ++attempt) {
        spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
        if (spawned != ETXTBSY) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return system_error_text("Could not start the installer", spawned);

    // The installer outlives this program; a waiter collects its exit status
    // should it end first, so that it leaves no zombie behind.
    // Without a thread the zombie stays until this program ends.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
    return ok_status();
}

}  // namespace tarrow
