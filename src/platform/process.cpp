#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/files.h"

extern char** environ;

namespace tarrow {

namespace fs = std::filesystem;

namespace {

Error system_error_text(int code) { return Error{std::generic_category().message(code)}; }

bool is_executable_file(const fs::path& candidate) {
    struct stat st {};
    return ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

// Milliseconds left until the deadline for poll(): -1 waits without end.
int poll_timeout(const std::optional<ProcessDeadline>& deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 60'000));
}

// Reads both pipes until the child closes them, so neither can fill up and
// stall the child. False when the deadline passed first.
bool drain(int out_fd, int err_fd, std::string& out, std::string& err, const std::optional<ProcessDeadline>& deadline) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = 2;
    char buffer[16 * 1024];
    while (open_count > 0) {
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
        const int ready = ::poll(fds, 2, poll_timeout(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    return true;
}

// True when the child has exited (it is left unreaped, so its process id,
// which names its group, stays taken).
bool exited_already(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until the child exits (without reaping it) or the deadline passes.
bool exit_before(pid_t pid, ProcessDeadline deadline) {
    while (!exited_already(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::usleep(10'000);
    }
    return true;
}

}  // namespace

std::optional<fs::path> find_program(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        fs::path direct(name);
        if (is_executable_file(direct)) return direct;
        return std::nullopt;
    }
    const char* path_env = std::getenv("PATH");
    if (path_env == nullptr) return std::nullopt;
    std::string_view dirs(path_env);
    while (true) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // Empty or relative entries would make the working folder decide
        // which program runs; they are skipped.
        if (!dir.empty() && dir.front() == '/') {
            fs::path candidate = fs::path(dir) / fs::path(name);
            if (is_executable_file(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

Result<ProcessOutput> run_process(const std::vector<std::string>& argv, std::optional<ProcessDeadline> deadline) {
    if (argv.empty()) return Error{"no program given"};
    const auto program = find_program(argv[0]);
    if (!program) return Error{"program not found: " + argv[0]};

    int out_pipe[2];
    int err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return system_error_text(errno);
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        const int code = errno;
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return system_error_text(code);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // With a deadline the child leads a new process group, so that what it
    // starts can be stopped with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (deadline) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program->c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (spawned != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return system_error_text(spawned);
    }

    ProcessOutput output;
    const bool drained = drain(out_pipe[0], err_pipe[0], output.out, output.err, deadline);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // The output may close before the child ends, so the deadline also
    // bounds the wait for its exit.
    if (deadline && (!drained || !exit_before(pid, *deadline))) {
        // A child that exited by itself keeps its status; either way nothing
        // of its group outlives the call.
        output.timed_out = !exited_already(pid);
        ::kill(-pid, SIGKILL);
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return system_error_text(errno);
    }
    output.exit_code = WIFEXITED(status) && !output.timed_out ? WEXITSTATUS(status) : -1;
    return output;
}

namespace {

// An unnamed file in the temporary folder that the child writes its standard
// error to; -1 when none can be made (the error is then dropped).
int unnamed_capture_file() {
    const int fd = ::open(temp_directory().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return fd >= 0 ? fd : -1;
}

std::string read_capture(int fd) {
    std::string text;
    if (fd < 0) return text;
    char buffer[4096];
    off_t offset = 0;
    // Only the start matters for a message; what the started program adds
    // later is never read.
    while (text.size() < 64 * 1024) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
    return text;
}

}  // namespace

Result<LaunchOutput> launch_process(const std::vector<std::string>& argv, std::chrono::milliseconds patience) {
    if (argv.empty()) return Error{"no program given"};
    const auto program = find_program(argv[0]);
    if (!program) return Error{"program not found: " + argv[0]};

    const int capture = unnamed_capture_file();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (capture >= 0) {
        posix_spawn_file_actions_adddup2(&actions, capture, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        if (capture >= 0) ::close(capture);
        return system_error_text(spawned);
    }

    LaunchOutput output;
    const auto give_up = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            const int code = errno;
            if (capture >= 0) ::close(capture);
            return system_error_text(code);
        }
        if (std::chrono::steady_clock::now() >= give_up) {
            output.still_running = true;
            std::thread([pid] {
                int ignored = 0;
                while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            if (capture >= 0) ::close(capture);
            return output;
        }
        ::usleep(10'000);
    }
    output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.err = read_capture(capture);
    if (capture >= 0) ::close(capture);
    return output;
}

}  // namespace tarrow
