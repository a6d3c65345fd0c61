#pragma once
// Steps for a process forked from this program that does not run a new
// program at once (a watcher, an intermediate starter). The program has
// threads, so between fork and exec or _exit only async-signal-safe calls
// may be made: these helpers make no others, and whatever they need (paths,
// argument vectors, limits) is prepared before the fork.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarrow::fork_safe {

// The highest descriptor number worth closing one by one where the system
// cannot close a range at once. Called before the fork.
inline unsigned descriptor_limit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
    return static_cast<unsigned>(std::min<rlim_t>(limit.rlim_cur, 65536));
}

// Closes the descriptors from `first` to `last`.
inline void close_between(unsigned first, unsigned last, unsigned limit) {
    if (first > last) return;
    if (::close_range(first, last, 0) == 0) return;
    for (unsigned fd = first; fd <= last && fd <= limit; ++fd) ::close(static_cast<int>(fd));
}

// Closes every descriptor from 3 on except the `count` in `keep` (at most
// 8), so that the process holds nothing of the program's: no pipe that
// someone waits to see closed, no file that is being written.
inline void keep_only(const int* keep, int count, unsigned limit) {
    int sorted[8];
    int n = 0;
    for (int i = 0; i < count && n < 8; ++i) {
        if (keep[i] < 3) continue;
        int j = n++;
        for (; j > 0 && sorted[j - 1] > keep[i]; --j) sorted[j] = sorted[j - 1];
        sorted[j] = keep[i];
    }
    unsigned next = 3;
    for (int i = 0; i < n; ++i) {
        const auto fd = static_cast<unsigned>(sorted[i]);
        if (fd >= next) close_between(next, fd - 1, limit);
        next = std::max(next, fd + 1);
    }
    close_between(next, ~0U, limit);
}

// Writes all of a small record (at most PIPE_BUF bytes, so that it arrives
// whole); false when the reader is gone.
inline bool write_record(int fd, const void* data, size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n >= 0) return static_cast<size_t>(n) == size;
        if (errno != EINTR) return false;
    }
}

// Gives every signal its default action, also those this program ignores
// for itself (SIGXFSZ: a converter that meets a size limit must end, not
// write a cut-off file and report success) or was started with ignored (as
// nohup starts it with SIGHUP). Those that cannot be changed (SIGKILL,
// SIGSTOP, the C library's own) are left as they are.
inline void reset_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &action, nullptr);
}

}  // namespace tarrow::fork_safe
