#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/fork_safe.h"
#include "platform/group_watcher.h"
#include "platform/system_error.h"

extern char** environ;

namespace tarrow {

namespace fs = std::filesystem;

namespace {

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

// What is kept of one output stream while the child writes it: the first
// kKeptOutputPartBytes, and the last ones in a ring of that size, so that a
// child writing without end holds a bounded amount of memory.
class KeptOutput {
public:
    void add(const char* data, size_t size) noexcept {
        total_ += size;
        // Bytes that cannot be kept for want of memory count as left out.
        try {
            if (head_.size() < kKeptOutputPartBytes) {
                const size_t taken = std::min(size, kKeptOutputPartBytes - head_.size());
                head_.append(data, taken);
                data += taken;
                size -= taken;
            }
            if (size == 0) return;
            if (size >= kKeptOutputPartBytes) {
                tail_.assign(data + size - kKeptOutputPartBytes, kKeptOutputPartBytes);
                oldest_ = 0;
                return;
            }
            if (tail_.size() < kKeptOutputPartBytes) {
                tail_.reserve(kKeptOutputPartBytes);
                const size_t taken = std::min(size, kKeptOutputPartBytes - tail_.size());
                tail_.append(data, taken);
                data += taken;
                size -= taken;
            }
            // The ring is full: the newest bytes overwrite the oldest.
            while (size > 0) {
                const size_t taken = std::min(size, kKeptOutputPartBytes - oldest_);
                std::memcpy(tail_.data() + oldest_, data, taken);
                oldest_ = (oldest_ + taken) % kKeptOutputPartBytes;
                data += taken;
                size -= taken;
            }
        } catch (...) {
        }
    }

    // The kept bytes in their order, and how many were left out.
    std::string text() const {
        std::string out;
        out.reserve(head_.size() + tail_.size());
        out += head_;
        out.append(tail_, oldest_);
        out.append(tail_, 0, oldest_);
        return out;
    }
    uint64_t left_out() const { return total_ - head_.size() - tail_.size(); }

private:
    std::string head_;
    std::string tail_;
    size_t oldest_ = 0;  // where the oldest byte of a full ring lies
    uint64_t total_ = 0;
};

// Reads what is there now, a bounded amount so that a child writing without
// pause cannot hold the wait; false once the pipe is closed or fails.
bool read_available(int fd, KeptOutput& sink) {
    char buffer[16 * 1024];
    for (int round = 0; round < 16;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            sink.add(buffer, static_cast<size_t>(n));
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
void read_leftover(int fd, KeptOutput& sink) {
    constexpr size_t kLeftoverBytes = size_t{4} << 20;
    char buffer[16 * 1024];
    for (size_t taken = 0; taken < kLeftoverBytes;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sink.add(buffer, static_cast<size_t>(n));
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
WaitEnd follow_child(const ChildWatch& watch, KeptOutput& out, KeptOutput& err,
                     const std::optional<ProcessDeadline>& deadline) {
    pollfd fds[4] = {{watch.out_fd, POLLIN, 0}, {watch.err_fd, POLLIN, 0}, {watch.exit_fd, POLLIN, 0},
                     {watch.stop_fd, POLLIN, 0}};
    KeptOutput* sinks[2] = {&out, &err};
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

Result<fs::path> locate_program(std::string_view name) {
    if (auto program = find_program(name)) return *program;
    return Error{"program not found: " + std::string(name)};
}

namespace {

// The argument vector as exec takes it; valid while `argv` is.
std::vector<char*> exec_arguments(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

// What a child of run_process needs between the fork and the start of its
// program, prepared before the fork.
struct ChildPlan {
    const char* program;
    char* const* argv;
    char* const* envp;
    int streams[3];   // its standard input, output and error
    pid_t group;      // the process group it joins; 0: this program's
    int report_fd;    // close-on-exec; gets errno when the start fails
};

// The forked child: async-signal-safe calls only (see fork_safe.h). It
// takes its streams and its group, gives every signal its default action,
// blocks none and runs its program. Not posix_spawn,
// which leaves the C library's own two signals ignored in the program it
// starts.
[[noreturn]] void start_child(const ChildPlan& plan) {
    int code = 0;
    if (plan.group > 0 && ::setpgid(0, plan.group) != 0) code = errno;
    // First out of the way of the standard streams' numbers, then onto them
    // (which leaves them open across the exec).
    int streams[3];
    for (int fd = 0; fd < 3 && code == 0; ++fd) {
        streams[fd] = plan.streams[fd] >= 3 ? plan.streams[fd] : ::fcntl(plan.streams[fd], F_DUPFD_CLOEXEC, 3);
        if (streams[fd] < 0) code = errno;
    }
    for (int fd = 0; fd < 3 && code == 0; ++fd) {
        if (::dup2(streams[fd], fd) < 0) code = errno;
    }
    if (code == 0) {
        fork_safe::reset_signals();
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(plan.program, plan.argv, plan.envp);
        code = errno;
    }
    fork_safe::write_record(plan.report_fd, &code, sizeof code);
    ::_exit(127);
}

// Forks the child and waits until its program runs or could not be
// started; the child's process id, or the system's text for the failure.
Result<pid_t> start_child_process(ChildPlan plan) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return system_error_text(errno);
    const Descriptor report_read(report[0]);
    Descriptor report_write(report[1]);
    plan.report_fd = report_write.get();
    const pid_t pid = ::fork();
    if (pid == 0) start_child(plan);
    if (pid < 0) return system_error_text(errno);
    report_write.reset();
    int code = 0;
    ssize_t n = 0;
    while ((n = ::read(report_read.get(), &code, sizeof code)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof code)) return pid;  // the pipe closed at the exec
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return system_error_text(code);
}

}  // namespace

Result<ProcessOutput> run_process(const std::vector<std::string>& argv, std::optional<ProcessDeadline> deadline,
                                  std::stop_token stop, const fs::path& output_file) {
    if (argv.empty()) return Error{"no program given"};
    const auto program = locate_program(argv[0]);
    if (!program) return Error{program.error()};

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

    // A child that may be stopped (at a deadline or on request) joins a
    // process group led by its watcher, so that what it starts can be
    // stopped with it, also when this program ends first. Declared before
    // the child, so that the group ends after the child is collected.
    const bool own_group = deadline.has_value() || stoppable;
    GroupWatcher watcher;
    if (own_group) {
        if (auto watching = watcher.start(output_file); !watching) return Error{watching.error()};
    }

    const Descriptor null_fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!null_fd) return system_error_text(errno);
    std::vector<char*> args = exec_arguments(argv);
    const Result<pid_t> started = start_child_process({program->c_str(),
                                                       args.data(),
                                                       environ,
                                                       {null_fd.get(), out_write.get(), err_write.get()},
                                                       own_group ? watcher.group() : 0,
                                                       -1});
    out_write.reset();
    err_write.reset();
    if (!started) return Error{started.error()};
    const pid_t pid = started.value();

    // The child stays unreaped until the end, so its process id cannot be
    // taken by another process meanwhile.
    const Descriptor exit_fd(open_exit_descriptor(pid));
    KeptOutput out;
    KeptOutput err;
    ProcessOutput output;
    WaitEnd end = WaitEnd::Exited;
    {
        std::optional<std::stop_callback<StopNotice>> on_stop;
        if (stoppable) on_stop.emplace(stop, StopNotice{stop_fd.get()});
        end = follow_child({pid, out_read.get(), err_read.get(), exit_fd.get(), stop_fd.get()}, out, err, deadline);
    }
    if (own_group) {
        // A child that exited by itself keeps its status; either way nothing
        // of its group outlives the call.
        const bool running = !exited_already(pid);
        output.timed_out = running && end == WaitEnd::DeadlinePassed;
        output.stopped = running && end == WaitEnd::StopRequested;
        watcher.end_group();
    }
    read_leftover(out_read.get(), out);
    read_leftover(err_read.get(), err);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return system_error_text(errno);
    }
    const bool killed = output.timed_out || output.stopped;
    output.exit_code = WIFEXITED(status) && !killed ? WEXITSTATUS(status) : -1;
    try {
        output.out = out.text();
        output.err = err.text();
    } catch (const std::bad_alloc&) {
        return system_error_text(ENOMEM);
    }
    output.out_left_out = out.left_out();
    output.err_left_out = err.left_out();
    return output;
}

namespace {

// What the intermediate process of a hand-over and the program it starts
// report through their pipe, each in one write.
enum class HandOverNote : int32_t {
    Started = 1,      // value: the program's process id
    StartFailed = 2,  // value: errno of the fork or the exec
    Ended = 3,        // value: its wait status
};
struct HandOverReport {
    HandOverNote note;
    int32_t value;
};

// What the intermediate needs, prepared before the fork.
struct HandOverPlan {
    const char* program;
    char* const* argv;
    char* const* envp;
    int report_fd;  // the pipe's write end (close-on-exec)
    int null_fd;    // /dev/null
    int out_fd;     // the program's standard output, or -1
    int err_fd;     // the program's standard error, or -1
    bool own_session;
    unsigned fd_limit;
};

void report(int fd, HandOverNote note, int32_t value) {
    const HandOverReport record{note, value};
    fork_safe::write_record(fd, &record, sizeof record);
}

// The intermediate process: async-signal-safe calls only (see
// fork_safe.h). It holds nothing of this program's but the report pipe and
// the program's standard streams, starts the program and reports how it
// ends; should it be killed first, the program runs on without it.
[[noreturn]] void run_intermediate(const HandOverPlan& plan) {
    for (int fd = 0; fd < 3; ++fd) ::dup2(plan.null_fd, fd);
    const int keep[] = {plan.report_fd, plan.null_fd, plan.out_fd, plan.err_fd};
    fork_safe::keep_only(keep, 4, plan.fd_limit);

    const pid_t child = ::fork();
    if (child == 0) {
        if (plan.own_session) ::setsid();
        if (plan.out_fd >= 0) ::dup2(plan.out_fd, STDOUT_FILENO);
        if (plan.err_fd >= 0) ::dup2(plan.err_fd, STDERR_FILENO);
        fork_safe::reset_signals();
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(plan.program, plan.argv, plan.envp);
        report(plan.report_fd, HandOverNote::StartFailed, errno);
        ::_exit(127);
    }
    if (child < 0) {
        report(plan.report_fd, HandOverNote::StartFailed, errno);
        ::_exit(0);
    }
    report(plan.report_fd, HandOverNote::Started, child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) ::_exit(0);
    }
    report(plan.report_fd, HandOverNote::Ended, status);
    ::_exit(0);
}

// What one start of a hand-over came to.
struct HandOverRun {
    int start_error = 0;  // errno of a start that failed
    bool started = false;
    std::optional<int> wait_status;
};

// Reads the reports until both the intermediate and the program's start
// are done with the pipe. Once the program has started, the wait ends at
// `give_up` or on a stop request: the intermediate is killed, and the pipe
// closes as soon as the program has begun to run (or failed to).
HandOverRun follow_hand_over(pid_t intermediate, int report_fd, int stop_fd,
                             std::chrono::steady_clock::time_point give_up) {
    HandOverRun run;
    bool waiting = true;
    bool stop_asked = false;
    char pending[sizeof(HandOverReport)];
    size_t filled = 0;
    for (;;) {
        if (run.started && waiting && !run.wait_status && (stop_asked || std::chrono::steady_clock::now() >= give_up)) {
            ::kill(intermediate, SIGKILL);
            waiting = false;
        }
        pollfd fds[2] = {{report_fd, POLLIN, 0}, {stop_asked ? -1 : stop_fd, POLLIN, 0}};
        int timeout = -1;
        if (run.started && waiting) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
        }
        if (::poll(fds, 2, timeout) < 0) {
            if (errno != EINTR) ::usleep(10'000);
            continue;
        }
        if (fds[1].revents != 0) stop_asked = true;
        if (fds[0].revents == 0) continue;
        const ssize_t n = ::read(report_fd, pending + filled, sizeof pending - filled);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // Nothing more will be reported; the intermediate is not waited
            // on beyond this point.
            if (waiting && n < 0) ::kill(intermediate, SIGKILL);
            return run;
        }
        filled += static_cast<size_t>(n);
        if (filled < sizeof pending) continue;
        filled = 0;
        HandOverReport record{};
        std::memcpy(&record, pending, sizeof record);
        switch (record.note) {
            case HandOverNote::Started: run.started = true; break;
            case HandOverNote::StartFailed: run.start_error = record.value; break;
            case HandOverNote::Ended: run.wait_status = record.value; break;
        }
    }
}

}  // namespace

Result<HandedOver> hand_over(const HandOver& request, std::chrono::milliseconds patience, std::stop_token stop) {
    if (request.argv.empty()) return Error{"no program given"};
    const std::string program = request.program.native();
    std::vector<char*> args = exec_arguments(request.argv);
    const Descriptor null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null_fd) return system_error_text(errno);
    const bool stoppable = stop.stop_possible();
    const Descriptor stop_fd(stoppable ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1);
    if (stoppable && !stop_fd) return system_error_text(errno);
    std::optional<std::stop_callback<StopNotice>> on_stop;
    if (stoppable) on_stop.emplace(stop, StopNotice{stop_fd.get()});
    const auto give_up = std::chrono::steady_clock::now() + patience;

    // A program written a moment ago may still be open for writing in a
    // child that another thread is starting, until that child runs its own
    // program ("text file busy"): such a start is tried again.
    for (int attempt = 0;; ++attempt) {
        int report_pipe[2];
        if (::pipe2(report_pipe, O_CLOEXEC) != 0) return system_error_text(errno);
        const Descriptor report_read(report_pipe[0]);
        Descriptor report_write(report_pipe[1]);
        const HandOverPlan plan{program.c_str(),     args.data(),    environ,
                                report_write.get(),  null_fd.get(),  request.out_fd,
                                request.err_fd,      request.own_session, fork_safe::descriptor_limit()};
        const pid_t intermediate = ::fork();
        if (intermediate == 0) run_intermediate(plan);
        if (intermediate < 0) return system_error_text(errno);
        report_write.reset();

        const HandOverRun run = follow_hand_over(intermediate, report_read.get(), stop_fd.get(), give_up);
        int ignored = 0;
        while (::waitpid(intermediate, &ignored, 0) < 0 && errno == EINTR) {
        }
        if (run.start_error == ETXTBSY && attempt < 20 && !stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (run.start_error != 0) return system_error_text(run.start_error);
        if (!run.started) return system_error_text(ECHILD);
        return HandedOver{run.wait_status};
    }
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

Result<LaunchOutput> launch_process(const std::vector<std::string>& argv, std::chrono::milliseconds patience,
                                    std::stop_token stop) {
    if (argv.empty()) return Error{"no program given"};
    const auto program = locate_program(argv[0]);
    if (!program) return Error{program.error()};

    const Descriptor capture(unnamed_capture_file());
    const auto handed = hand_over({program.value(), argv, -1, capture.get(), false}, patience, std::move(stop));
    if (!handed) return Error{handed.error()};
    LaunchOutput output;
    if (!handed->wait_status) {
        output.still_running = true;
        return output;
    }
    const int status = *handed->wait_status;
    output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.err = read_capture(capture.get());
    return output;
}

}  // namespace tarrow
