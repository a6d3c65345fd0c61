#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/descriptor.h"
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

// True when the child has exited (it is left unreaped, so its process id,
// which names its group, stays taken).
bool exited_already(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// How the wait for a child ended.
enum class WaitEnd : uint8_t { Exited, DeadlinePassed, StopRequested };

// Milliseconds that poll() may wait: until the deadline, and only briefly
// when the child's exit cannot wake it (-1 waits without end).
int poll_timeout(const std::optional<ProcessDeadline>& deadline, bool exit_wakes) {
    int timeout = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
        timeout = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
    }
    if (!exit_wakes) timeout = timeout < 0 ? 10 : std::min(timeout, 10);
    return timeout;
}

// Reads what is there now, a bounded amount so that a child writing without
// pause cannot hold the wait; false once the pipe is closed or fails.
bool read_available(int fd, std::string& sink) {
    char buffer[16 * 1024];
    for (int round = 0; round < 16;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            sink.append(buffer, static_cast<size_t>(n));
            ++round;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
    return true;
}

// What a child that has ended left in its pipes. Whatever it started may
// still hold them open, in a session of its own and beyond our reach, and
// write on: this reads what is there without waiting for more, and no more
// than a bound.
void read_leftover(int fd, std::string& sink) {
    constexpr size_t kLeftoverBytes = size_t{4} << 20;
    char buffer[16 * 1024];
    for (size_t taken = 0; taken < kLeftoverBytes;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sink.append(buffer, static_cast<size_t>(n));
        taken += static_cast<size_t>(n);
    }
}

// Descriptors that the wait for one child watches: its two output pipes
// (non-blocking read ends), a descriptor that becomes readable when it exits
// (-1 where the system has none; the wait then looks every 10 ms) and one
// that a stop request makes readable (-1 without a stop token).
struct ChildWatch {
    pid_t pid = 0;
    int out_fd = -1;
    int err_fd = -1;
    int exit_fd = -1;
    int stop_fd = -1;
};

// Reads both pipes while the child runs, so that neither can fill up and
// stall it, until the child exits, the deadline passes or a stop is asked
// for. Only the child itself is waited for: a pipe that stays open after it
// exited never holds the wait.
WaitEnd follow_child(const ChildWatch& watch, std::string& out, std::string& err,
                     const std::optional<ProcessDeadline>& deadline) {
    pollfd fds[4] = {{watch.out_fd, POLLIN, 0}, {watch.err_fd, POLLIN, 0}, {watch.exit_fd, POLLIN, 0},
                     {watch.stop_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    for (;;) {
        if (exited_already(watch.pid)) return WaitEnd::Exited;
        if (fds[3].revents != 0) return WaitEnd::StopRequested;
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return WaitEnd::DeadlinePassed;
        const int ready = ::poll(fds, 4, poll_timeout(deadline, watch.exit_fd >= 0));
        if (ready < 0) {
            for (pollfd& entry : fds) entry.revents = 0;
            // Out of resources for the moment: look again shortly.
            if (errno != EINTR) ::usleep(10'000);
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe leaves the watch (a negative descriptor is
            // skipped by poll()).
            if (fds[i].fd >= 0 && fds[i].revents != 0 && !read_available(fds[i].fd, *sinks[i])) fds[i].fd = -1;
        }
    }
}

// A stop request makes the wait's stop descriptor readable.
struct StopNotice {
    int fd;
    void operator()() const noexcept { [[maybe_unused]] const int ignored = ::eventfd_write(fd, 1); }
};

// A descriptor (close-on-exec) that becomes readable once the child has
// exited; -1 where the system offers none.
int open_exit_descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool set_non_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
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

Result<ProcessOutput> run_process(const std::vector<std::string>& argv, std::optional<ProcessDeadline> deadline,
                                  std::stop_token stop) {
    if (argv.empty()) return Error{"no program given"};
    const auto program = find_program(argv[0]);
    if (!program) return Error{"program not found: " + argv[0]};

    int out_pipe[2];
    int err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return system_error_text(errno);
    const Descriptor out_read(out_pipe[0]);
    Descriptor out_write(out_pipe[1]);
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) return system_error_text(errno);
    const Descriptor err_read(err_pipe[0]);
    Descriptor err_write(err_pipe[1]);
    // Only our ends: the child's stay blocking.
    if (!set_non_blocking(out_read.get()) || !set_non_blocking(err_read.get())) return system_error_text(errno);
    const bool stoppable = stop.stop_possible();
    const Descriptor stop_fd(stoppable ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1);
    if (stoppable && !stop_fd) return system_error_text(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // A child that may be stopped (at a deadline or on request) leads a new
    // process group, so that what it starts can be stopped with it.
    const bool own_group = deadline.has_value() || stoppable;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (own_group) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program->c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    out_write.reset();
    err_write.reset();
    if (spawned != 0) return system_error_text(spawned);

    // The child stays unreaped until the end, so its process id (which
    // names its group) cannot be taken by another process meanwhile.
    const Descriptor exit_fd(open_exit_descriptor(pid));
    ProcessOutput output;
    WaitEnd end = WaitEnd::Exited;
    {
        std::optional<std::stop_callback<StopNotice>> on_stop;
        if (stoppable) on_stop.emplace(stop, StopNotice{stop_fd.get()});
        end = follow_child({pid, out_read.get(), err_read.get(), exit_fd.get(), stop_fd.get()}, output.out,
                           output.err, deadline);
    }
    if (own_group) {
        // A child that exited by itself keeps its status; either way nothing
        // of its group outlives the call.
        const bool running = !exited_already(pid);
        output.timed_out = running && end == WaitEnd::DeadlinePassed;
        output.stopped = running && end == WaitEnd::StopRequested;
        ::kill(-pid, SIGKILL);
    }
    read_leftover(out_read.get(), output.out);
    read_leftover(err_read.get(), output.err);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return system_error_text(errno);
    }
    const bool killed = output.timed_out || output.stopped;
    output.exit_code = WIFEXITED(status) && !killed ? WEXITSTATUS(status) : -1;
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
