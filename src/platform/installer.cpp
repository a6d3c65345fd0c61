#include "platform/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system_error.h"

namespace tarrow {

namespace fs = std::filesystem;

Result<fs::path> write_installer(std::string_view file_name, std::string_view bytes) {
    if (file_name.empty() || file_name.find('/') != std::string_view::npos || file_name == "." || file_name == "..")
        return Error{"Invalid installer name."};
    std::string pattern = (temp_directory() / "tarrow-update-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Error{"Could not make a folder for the installer: " + system_error_text(errno).message};
    const fs::path folder(pattern);
    const fs::path file = folder / fs::path(std::string(file_name));

    // The folder is new and only ours, so nothing else can stand at the
    // file's name or see it before it is complete.
    const Status written = write_file_atomic(file, bytes);
    if (!written || ::chmod(file.c_str(), 0700) != 0) {
        const std::string reason = written ? system_error_text(errno).message : written.error();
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
    // Its output goes where this program's goes.
    const Descriptor out(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
    const Descriptor err(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
    // Handed over at once: the installer outlives this program, and the
    // system, not a thread of ours, collects it when it ends.
    const auto started =
        hand_over({path, {path.string()}, out.get(), err.get(), true}, std::chrono::milliseconds(0));
    if (!started) return Error{"Could not start the installer: " + started.error()};
    return ok_status();
}

}  // namespace tarrow
