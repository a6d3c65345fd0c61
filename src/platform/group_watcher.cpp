#include "platform/group_watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fork_safe.h"
#include "platform/system_error.h"

namespace tarrow {

namespace {

// What the watcher needs, prepared before the fork.
struct WatchPlan {
    int life_fd;        // the pipe's read end
    int null_fd;        // /dev/null, for its standard streams
    const char* file;   // removed once the group is gone; null for none
    unsigned fd_limit;  // fork_safe::descriptor_limit()
};

// How long the remover waits for the killed group to be gone before it
// removes the file: what was killed cannot write any more, but a call that
// creates the file may still be finishing.
constexpr int kGoneChecks = 200;
constexpr long kGoneCheckNs = 10'000'000;

// The watcher: async-signal-safe calls only (see fork_safe.h).
[[noreturn]] void watch(const WatchPlan& plan) {
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    ::setpgid(0, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(plan.null_fd, fd);
    fork_safe::keep_only(&plan.life_fd, 1, plan.fd_limit);

    // Nothing is ever written: the read returns at end of file, once the
    // program's end of the pipe is closed, which only its end does.
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(plan.life_fd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }

    const pid_t group = ::getpid();
    if (plan.file != nullptr) {
        // The file goes only once the group is gone, and the watcher is of
        // the group: it cannot see the end of its own kill. A remover leaves
        // the group, kills it (this watcher with it) and, on its own then,
        // waits for the group to be gone and removes the file.
        const pid_t remover = ::fork();
        if (remover == 0) {
            ::setpgid(0, 0);
            ::kill(-group, SIGKILL);
            for (int check = 0; check < kGoneChecks && ::kill(-group, 0) == 0; ++check) {
                const timespec pause{0, kGoneCheckNs};
                ::nanosleep(&pause, nullptr);
            }
            ::unlink(plan.file);
            ::_exit(0);
        }
        // The remover's kill ends this watcher in this wait, or before it
        // gets there: the wait does not return then. It returns only when
        // the remover ended without making its kill (killed itself); then,
        // as when no remover could be started, the watcher kills the group
        // below, and the file stays.
        if (remover > 0) {
            int status = 0;
            while (::waitpid(remover, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::kill(0, SIGKILL);
    ::_exit(0);
}

}  // namespace

Status GroupWatcher::start(const std::filesystem::path& abandoned_file) {
    if (started()) return Error{"the group is already watched"};
    int life[2];
    if (::pipe2(life, O_CLOEXEC) != 0) return system_error_text(errno);
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) {
        const int code = errno;
        ::close(life[0]);
        ::close(life[1]);
        return system_error_text(code);
    }
    const std::string file = abandoned_file.native();
    const WatchPlan plan{life[0], null_fd, file.empty() ? nullptr : file.c_str(), fork_safe::descriptor_limit()};

    const pid_t pid = ::fork();
    if (pid == 0) watch(plan);
    const int code = errno;
    ::close(life[0]);
    ::close(null_fd);
    if (pid < 0) {
        ::close(life[1]);
        return system_error_text(code);
    }
    pid_ = pid;
    life_fd_ = life[1];
    // The watcher makes its group itself too; asking here as well means the
    // group exists once this returns, whichever of the two ran first.
    if (::setpgid(pid, pid) != 0) {
        const int failed = errno;
        end_group();
        ::kill(pid, SIGKILL);
        return system_error_text(failed);
    }
    return ok_status();
}

void GroupWatcher::end_group() {
    if (pid_ > 0) ::kill(-pid_, SIGKILL);
}

GroupWatcher::~GroupWatcher() {
    if (pid_ <= 0) return;
    end_group();
    ::close(life_fd_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace tarrow
