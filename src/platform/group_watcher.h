#pragma once
// A process group that cannot outlive this program. A small watcher process,
// forked before anything joins the group, leads it and holds the read end of
// a pipe whose write end only this program holds. However the program ends
// (also by SIGKILL or a crash), the system closes that end; the watcher then
// sees end of file and kills the whole group. While the program lives, the
// group ends when its owner ends it (or drops the watcher).

#include <sys/types.h>

#include <filesystem>

#include "model/result.h"

namespace tarrow {

class GroupWatcher {
public:
    GroupWatcher() = default;
    GroupWatcher(const GroupWatcher&) = delete;
    GroupWatcher& operator=(const GroupWatcher&) = delete;
    // Ends the group, watcher included, and collects the watcher.
    ~GroupWatcher();

    // Forks the watcher, which leads a new process group. The watcher
    // blocks every signal that can be blocked, so that what runs in the
    // group cannot end it by signalling its own group. `abandoned_file`,
    // when given, is a file that the group writes: should the program end
    // while the group runs, the watcher removes it once the group is gone.
    Status start(const std::filesystem::path& abandoned_file = {});

    bool started() const { return pid_ > 0; }
    // The group's id, for a child to join (setpgid).
    pid_t group() const { return pid_; }

    // Kills everything in the group, the watcher too.
    void end_group();

private:
    pid_t pid_ = -1;
    int life_fd_ = -1;  // the pipe's write end
};

}  // namespace tarrow
