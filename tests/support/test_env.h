#pragma once
// Test helpers: temporary folders, scoped environment variables and fake
// desktop programs (zenity, xdg-open) that record their arguments instead of
// opening anything, so no test can ever block on a real dialog.

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarrow::testing {

namespace fs = std::filesystem;

inline std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// True for a process id written as decimal digits.
inline bool is_process_id(const std::string& pid_text) {
    return !pid_text.empty() && pid_text.size() < 10 &&
           pid_text.find_first_not_of("0123456789") == std::string::npos && pid_text != "0";
}

// True when the process is gone or a zombie (killed, not yet reaped) now.
// False for a text that is no process id: nothing was seen to end.
inline bool process_gone(const std::string& pid_text) {
    if (!is_process_id(pid_text)) return false;
    const std::string stat = read_text("/proc/" + pid_text + "/stat");
    const size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0);
}

// True once the process is gone or a zombie; waits up to 60 s, since a
// SIGKILL takes effect a little after it is sent (on a busy machine, a while
// after).
inline bool process_ended(const std::string& pid_text) {
    if (!is_process_id(pid_text)) return false;
    for (int attempt = 0; attempt < 6000; ++attempt) {
        if (process_gone(pid_text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Polls until `done` holds, for up to a minute: a bound far beyond what the
// awaited step takes, so that only a fault reaches it. True when it held.
template <class Predicate>
bool eventually(Predicate done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The first line that a process writes into `path` (a process id, say), once
// it is there whole; empty when none came within the bound of eventually().
inline std::string line_written_to(const fs::path& path) {
    std::string text;
    eventually([&] {
        text = read_text(path);
        return text.find('\n') != std::string::npos;
    });
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// The fields of /proc/<pid>/stat after the command name (the first is the
// state); empty when the process is gone.
inline std::vector<std::string> process_stat(const std::string& pid_text) {
    const std::string stat = read_text("/proc/" + pid_text + "/stat");
    std::vector<std::string> fields;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(stat.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

// The process's parent and session ids; -1 when it is gone.
inline pid_t parent_of(const std::string& pid_text) {
    const auto fields = process_stat(pid_text);
    return fields.size() > 1 ? static_cast<pid_t>(std::stol(fields[1])) : -1;
}
inline pid_t session_of(const std::string& pid_text) {
    const auto fields = process_stat(pid_text);
    return fields.size() > 3 ? static_cast<pid_t>(std::stol(fields[3])) : -1;
}

// The number of threads this process runs.
inline size_t thread_count() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Kills a process a test started, should the test end before it does.
inline void kill_if_running(const std::string& pid_text) {
    if (is_process_id(pid_text)) ::kill(static_cast<pid_t>(std::stol(pid_text)), SIGKILL);
}

// Kills every process that this one started and that is still running,
// with what they started in turn (as far as it is still theirs).
inline void kill_descendants() {
    std::vector<std::pair<pid_t, pid_t>> parents;  // process, its parent
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (!is_process_id(name)) continue;
        const pid_t parent = parent_of(name);
        if (parent > 0) parents.emplace_back(static_cast<pid_t>(std::stol(name)), parent);
    }
    std::vector<pid_t> found{::getpid()};
    for (size_t next = 0; next < found.size(); ++next)
        for (const auto& [pid, parent] : parents)
            if (parent == found[next]) found.push_back(pid);
    for (size_t k = 1; k < found.size(); ++k) ::kill(found[k], SIGKILL);
}

// Waits for a call that runs on a thread of its own (std::async) and waits in
// turn for processes that the test started: for a minute beyond `expected`
// (the time the call takes anyway, such as a deadline it holds a child to).
// A call still waiting then waits for a child that a fault left running:
// every process this one started is killed, so that the call returns and the
// test fails by its name instead of hanging. True when it returned by itself.
template <class T>
bool returns_within_bound(std::future<T>& call, std::chrono::steady_clock::duration expected = {}) {
    if (call.wait_for(expected + std::chrono::minutes(1)) == std::future_status::ready) return true;
    kill_descendants();
    call.wait();
    return false;
}

// Runs `call` so, on a thread of its own: its result, none when the bound
// passed.
template <class Call>
auto run_within_bound(Call call, std::chrono::steady_clock::duration expected = {})
    -> std::optional<decltype(call())> {
    auto run = std::async(std::launch::async, std::move(call));
    if (!returns_within_bound(run, expected)) return std::nullopt;
    return run.get();
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarrow-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Give back write rights that a test took away, then remove all.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Sets (or with nullopt unsets) a variable and restores it at scope end.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = ::getenv(name_.c_str())) old_ = old;
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A folder of fake programs placed first on PATH (followed only by the
// system folders, unless `with_system` is false). Each fake appends its
// arguments, NUL-separated and closed by a "\x01" entry, to one log file;
// it prints $FAKE_ANSWER and exits 0 when that is set, else exits
// $FAKE_STATUS (default 1, a cancel).
class FakePrograms {
public:
    explicit FakePrograms(bool with_system = true)
        : path_env_("PATH", (dir_.path()).string() + (with_system ? ":/usr/bin:/bin" : "")),
          log_env_("FAKE_LOG", (dir_ / "calls.log").string()),
          answer_env_("FAKE_ANSWER", std::nullopt),
          status_env_("FAKE_STATUS", std::nullopt) {}

    void install(const std::string& name) {
        const fs::path script = dir_ / name;
        write_text(script,
                   "#!/bin/sh\n"
                   "printf '%s\\0' \"$0\" >> \"$FAKE_LOG\"\n"
                   "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$FAKE_LOG\"; done\n"
                   "printf '\\001\\0' >> \"$FAKE_LOG\"\n"
                   "if [ -n \"$FAKE_ANSWER\" ]; then printf '%s\\n' \"$FAKE_ANSWER\"; exit 0; fi\n"
                   "exit \"${FAKE_STATUS:-1}\"\n");
        ::chmod(script.c_str(), 0755);
    }

    void answer(const std::string& text) { ::setenv("FAKE_ANSWER", text.c_str(), 1); }
    void cancel() { ::unsetenv("FAKE_ANSWER"); }

    // One entry per call: the program's name, then its arguments.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> out;
        const std::string log = read_text(dir_ / "calls.log");
        std::vector<std::string> current;
        size_t start = 0;
        while (start < log.size()) {
            const size_t end = log.find('\0', start);
            const std::string item = log.substr(start, end - start);
            start = end == std::string::npos ? log.size() : end + 1;
            if (item == "\x01") {
                out.push_back(std::move(current));
                current.clear();
            } else if (current.empty()) {
                current.push_back(fs::path(item).filename().string());
            } else {
                current.push_back(item);
            }
        }
        return out;
    }

    // The last call, none before the first: a test compares it as it is,
    // and fails by its name when no fake ran.
    std::optional<std::vector<std::string>> last_call() const {
        auto all = calls();
        if (all.empty()) return std::nullopt;
        return std::move(all.back());
    }

    const fs::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    ScopedEnv path_env_;
    ScopedEnv log_env_;
    ScopedEnv answer_env_;
    ScopedEnv status_env_;
};

// Runs `action` with a file-size limit: writes beyond `limit` bytes fail
// part-way, as they would on a full disk. The limit holds for every file the
// process and its children write meanwhile (captured output, logs), so it
// must leave room for those. The limit's signal keeps its default action,
// which ends the process: the program must ignore it itself.
template <class Action>
auto with_file_size_limit(rlim_t limit, Action action) {
    struct rlimit old_limit {};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    auto old_handler = ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small = old_limit;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = action();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::signal(SIGXFSZ, old_handler);
    return result;
}

// The user that a test run by root becomes to meet file permissions, which
// root itself passes.
inline constexpr uid_t kUnprivilegedId = 65534;

inline bool running_as_root() { return ::geteuid() == 0; }

// Hands a file or folder to the unprivileged user when the test runs as root.
inline void give_to_unprivileged_user(const fs::path& path) {
    if (running_as_root()) {
        [[maybe_unused]] const int ignored = ::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
    }
}

// What a child process wrote into a pipe, and how it ended.
struct ChildOutput {
    std::string text;
    int status = 0;  // as waitpid reports it
};

// Reads the pipe `fd` until the child's end closes, closes it, and waits for
// the child.
inline ChildOutput collect_child(pid_t child, int fd) {
    ChildOutput out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    while (::waitpid(child, &out.status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

// Runs `action` in a child process, which first becomes the unprivileged user
// when the test runs as root. The action returns a text (empty for success,
// else what went wrong), which comes back to the caller; a child that does
// not get to return one is described by how it ended.
template <class Action>
std::string as_unprivileged_child(Action action) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        if (running_as_root() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) {
            text = "cannot become the unprivileged user";
        } else {
            try {
                text = action();
            } catch (const std::exception& e) {
                text = std::string("exception: ") + e.what();
            }
        }
        [[maybe_unused]] const ssize_t written = ::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    const auto [text, status] = collect_child(child, channel[0]);
    if (WIFSIGNALED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return text;
}

// A user of its own, so that nothing a test runs can touch the real user's
// files or block on a dialog: HOME and the config folder lie in a temporary
// folder, and fake `zenity` and `xdg-open` (cancelling every dialog unless
// told otherwise) stand first on PATH, recording their arguments. The frame
// harness owns one; other tests make their own.
class Sandbox {
public:
    Sandbox()
        : home_env_("HOME", (root_ / "home").string()),
          xdg_("XDG_CONFIG_HOME", (root_ / "home" / ".config").string()) {
        fs::create_directories(root_ / "home" / ".config");
        fakes_.install("zenity");
        fakes_.install("xdg-open");
    }

    // A folder for the test's own files.
    const fs::path& root() const { return root_.path(); }
    fs::path home() const { return root_ / "home"; }
    fs::path settings_file() const { return root_ / "home" / ".config" / "tarrow" / "settings.json"; }
    FakePrograms& fakes() { return fakes_; }
    // The fakes' calls so far: program name, then its arguments.
    std::vector<std::vector<std::string>> calls() const { return fakes_.calls(); }
    std::optional<std::vector<std::string>> last_call() const { return fakes_.last_call(); }

private:
    TempDir root_;
    ScopedEnv home_env_;
    ScopedEnv xdg_;
    FakePrograms fakes_;
};

}  // namespace tarrow::testing
