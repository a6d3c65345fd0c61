#include "platform/process.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

#include "platform/dialogs.h"
#include "platform/installer.h"
#include "platform/open_external.h"
#include "platform/termination_signals.h"
#include "support/test_env.h"

namespace tarrow {
namespace {

using testing::FakePrograms;
using testing::ScopedEnv;
using testing::TempDir;

// A deadline that only guards against a hang: far beyond what a child that
// ends by itself needs, also on a busy machine.
ProcessDeadline far_off() { return std::chrono::steady_clock::now() + std::chrono::minutes(10); }

TEST(RunProcess, CapturesBothStreamsAndTheExitStatus) {
    auto result = run_process({"sh", "-c", "echo out; echo err >&2; exit 3"});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->out, "out\n");
    EXPECT_EQ(result->err, "err\n");
    EXPECT_EQ(result->exit_code, 3);
}

TEST(RunProcess, PassesArgumentsVerbatim) {
    auto result = run_process({"printf", "%s|", "a b", "$HOME", ";rm -rf x", "`id`", ""});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->out, "a b|$HOME|;rm -rf x|`id`||");
}

TEST(RunProcess, LargeOutputOnBothStreamsDoesNotStall) {
    auto result = run_process({"sh", "-c", "head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2"});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->out.size(), 300000u);
    EXPECT_EQ(result->err.size(), 300000u);
}

// A child that writes without end must not take the program's memory: of
// each stream only the first and the last part are kept while it runs. This
// one writes 64 MiB between two markers on each stream and then waits to be
// stopped.
TEST(RunProcess, KeepsOnlyTheStartAndTheEndOfEachStream) {
    TempDir dir;
    const auto written = dir / "written";
    const std::string script =
        "printf first-out; head -c 67108864 /dev/zero; printf last-out\n"
        "printf first-err >&2; head -c 67108864 /dev/zero >&2; printf last-err >&2\n"
        ": > \"$0\"; exec sleep 300";
    std::stop_source stop;
    auto run = std::async(std::launch::async, [&] {
        return run_process({"sh", "-c", script, written.string()}, far_off(), stop.get_token());
    });
    const bool wrote = testing::eventually([&] { return std::filesystem::exists(written); });
    stop.request_stop();
    const bool ended = testing::returns_within_bound(run);
    ASSERT_TRUE(wrote) << "the child did not write its output";
    ASSERT_TRUE(ended) << "the stop request did not end the child";
    const auto result = run.get();
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->stopped);

    const uint64_t written_bytes = 9 + (uint64_t{64} << 20) + 8;
    const struct {
        const std::string& kept;
        uint64_t left_out;
        std::string first;
        std::string last;
    } streams[] = {{result->out, result->out_left_out, "first-out", "last-out"},
                   {result->err, result->err_left_out, "first-err", "last-err"}};
    for (const auto& stream : streams) {
        EXPECT_EQ(stream.kept.size(), 2 * kKeptOutputPartBytes) << stream.first;
        EXPECT_EQ(stream.left_out, written_bytes - 2 * kKeptOutputPartBytes) << stream.first;
        EXPECT_TRUE(stream.kept.starts_with(stream.first + std::string(16, '\0'))) << stream.first;
        EXPECT_TRUE(stream.kept.ends_with(std::string(16, '\0') + stream.last)) << stream.first;
    }
}

// A program that is not there, or that the system cannot run, is an error
// with the reason; alone or in a group of its own.
TEST(RunProcess, AProgramThatCannotStartIsAnError) {
    TempDir dir;
    const auto not_a_program = dir / "converter";
    testing::write_text(not_a_program, std::string(64, '\x01'));
    ::chmod(not_a_program.c_str(), 0755);
    const struct {
        std::string program;
        std::string error;
    } cases[] = {{"tarrow-no-such-program", "program not found: tarrow-no-such-program"},
                 {not_a_program.string(), "Exec format error"}};
    for (const auto& c : cases) {
        for (const std::optional<ProcessDeadline> deadline : {std::optional<ProcessDeadline>(), std::optional(far_off())}) {
            auto result = run_process({c.program}, deadline);
            ASSERT_FALSE(result) << c.program;
            EXPECT_EQ(result.error(), c.error);
        }
    }
}

// Runs a child that starts a grandchild, writes its process id into
// `pid_file` and then waits on it, with a deadline that the child must not
// meet before it started the grandchild: from a second, doubled for each run
// in which the child did not get that far, so that a busy machine only makes
// the test take longer.
Result<ProcessOutput> run_past_deadline(const std::filesystem::path& pid_file) {
    for (std::chrono::seconds limit(1);; limit *= 2) {
        std::filesystem::remove(pid_file);
        const ProcessDeadline deadline = std::chrono::steady_clock::now() + limit;
        auto result = testing::run_within_bound(
            [&] {
                return run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo started; wait", pid_file.string()},
                                   deadline);
            },
            limit);
        if (!result) return Error{"the child outlived its deadline by a minute"};
        if (!testing::read_text(pid_file).empty() || limit >= std::chrono::seconds(64)) return *result;
    }
}

TEST(RunProcessDeadline, HangingChildAndWhatItStartedAreKilled) {
    TempDir dir;
    const auto pid_file = dir / "pid";
    auto result = run_past_deadline(pid_file);
    ASSERT_TRUE(result) << result.error();
    const std::string grandchild = testing::line_written_to(pid_file);
    ASSERT_FALSE(grandchild.empty()) << "the child did not start its own";
    EXPECT_TRUE(result->timed_out);
    EXPECT_EQ(result->exit_code, -1);
    EXPECT_EQ(result->out, "started\n");
    EXPECT_TRUE(testing::process_ended(grandchild));
}

TEST(RunProcessDeadline, ChildThatExitedKeepsItsStatusAndItsLeftoversAreKilled) {
    TempDir dir;
    const std::string pid_file = (dir / "pid").string();
    // The leftover sleep holds the output open after the child exits 0.
    auto result = run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo done", pid_file}, far_off());
    ASSERT_TRUE(result) << result.error();
    const std::string leftover = testing::line_written_to(pid_file);
    ASSERT_FALSE(leftover.empty()) << "the child did not start its own";
    EXPECT_FALSE(result->timed_out);
    EXPECT_EQ(result->exit_code, 0);
    EXPECT_EQ(result->out, "done\n");
    EXPECT_TRUE(testing::process_ended(leftover));
    testing::kill_if_running(leftover);
}

TEST(RunProcessDeadline, ChildThatClosesItsOutputIsStillBounded) {
    const ProcessDeadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto result = testing::run_within_bound(
        [&] { return run_process({"sh", "-c", "exec >/dev/null 2>&1; sleep 300"}, deadline); }, std::chrono::seconds(1));
    ASSERT_TRUE(result) << "the child outlived its deadline by a minute";
    ASSERT_TRUE(*result) << result->error();
    EXPECT_TRUE((*result)->timed_out);
    EXPECT_EQ((*result)->exit_code, -1);
}

TEST(RunProcessDeadline, QuickChildIsUntouched) {
    auto result = run_process({"sh", "-c", "echo out; exit 4"}, far_off());
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->timed_out);
    EXPECT_EQ(result->exit_code, 4);
    EXPECT_EQ(result->out, "out\n");
}

template <class T>
bool finished(const std::future<T>& run) {
    return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Removes, when it goes, the file that a helper process runs as long as it
// exists, whatever the test's outcome, so that the helper always ends.
struct Release {
    std::filesystem::path hold;
    ~Release() { std::filesystem::remove(hold); }
};

// The child writes its output and exits at once, leaving a helper of its own
// in a session of its own (out of its process group) that holds the output
// open. The run is over when the child is, with or without a deadline; the
// helper is not ours to wait for.
TEST(RunProcess, EndsWithTheChildThoughAHelperItLeftHoldsTheOutput) {
    TempDir dir;
    const std::string script = "/usr/bin/setsid /bin/sh -c 'while [ -e \"$0\" ]; do sleep 0.05; done' \"$0\" &\n"
                               "echo done; echo note >&2; exit 5";
    const std::optional<ProcessDeadline> deadlines[] = {std::nullopt,
                                                        std::chrono::steady_clock::now() + std::chrono::hours(1)};
    for (const std::optional<ProcessDeadline>& deadline : deadlines) {
        const std::filesystem::path hold = dir / (deadline ? "hold-with-deadline" : "hold");
        testing::write_text(hold, "");
        auto run = std::async(std::launch::async,
                              [&] { return run_process({"sh", "-c", script, hold.string()}, deadline); });
        const Release release{hold};  // before the run is waited for
        ASSERT_TRUE(testing::eventually([&] { return finished(run); })) << "the run waits for the helper";
        const auto result = run.get();
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->out, "done\n");
        EXPECT_EQ(result->err, "note\n");
        EXPECT_EQ(result->exit_code, 5);
        EXPECT_FALSE(result->timed_out);
    }
}

TEST(RunProcessStop, AStopRequestEndsTheChildAndWhatItStarted) {
    TempDir dir;
    const std::string pid_file = (dir / "pid").string();
    std::stop_source stop;
    auto run = std::async(std::launch::async, [&] {
        return run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo started; wait", pid_file}, far_off(),
                           stop.get_token());
    });
    const std::string grandchild = testing::line_written_to(pid_file);
    ASSERT_FALSE(grandchild.empty()) << "the child did not start";
    stop.request_stop();
    ASSERT_TRUE(testing::returns_within_bound(run)) << "the stop request did not end the run";
    const auto result = run.get();
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->stopped);
    EXPECT_FALSE(result->timed_out);
    EXPECT_EQ(result->exit_code, -1);
    EXPECT_EQ(result->out, "started\n");
    EXPECT_TRUE(testing::process_ended(grandchild));
}

TEST(FindProgram, LooksAtPathNowAndSkipsRelativeEntries) {
    FakePrograms fakes;
    fakes.install("zenity");
    EXPECT_EQ(find_program("zenity"), fakes.dir() / "zenity");

    TempDir cwd_dir;
    ScopedEnv path("PATH", ".:relative:" + cwd_dir.path().string());
    EXPECT_EQ(find_program("zenity"), std::nullopt);
    EXPECT_EQ(find_program("sh"), std::nullopt);
}

TEST(OpenWithDefaultApp, RunsXdgOpenAndReportsItsFailure) {
    FakePrograms fakes(false);
    fakes.install("xdg-open");
    fakes.answer("ok");
    EXPECT_TRUE(open_with_default_app("https://example.com/a b"));
    EXPECT_TRUE(open_with_default_app("-report.html"));
    fakes.cancel();
    auto failed = open_with_default_app("/tmp/report.html");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "xdg-open failed with status 1");

    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "https://example.com/a b"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"xdg-open", "./-report.html"}));
}

// Openers hand over to a viewer that inherits their output and may run for
// hours: only the opener is waited for.
TEST(OpenWithDefaultApp, WaitsForTheOpenerNeverForTheViewerItStarts) {
    TempDir dir;
    const ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
    const auto viewer_pid = dir / "viewer.pid";
    const auto opener_pid = dir / "opener.pid";
    const auto install = [&](const std::string& body) {
        testing::write_text(dir / "xdg-open", "#!/bin/sh\n" + body);
        ::chmod((dir / "xdg-open").c_str(), 0755);
    };
    const auto kill_from = [](const std::filesystem::path& file) {
        const std::string pid = testing::read_text(file);
        if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);
    };

    // A viewer left running in the background with the opener's output.
    install("sleep 60 & echo $! > '" + viewer_pid.string() + "'\necho handed over >&2\nexit 0\n");
    EXPECT_TRUE(open_with_default_app("/tmp/report.html"));
    ASSERT_FALSE(testing::read_text(viewer_pid).empty());
    EXPECT_EQ(::kill(std::stoi(testing::read_text(viewer_pid)), 0), 0) << "the viewer is still running";
    kill_from(viewer_pid);

    // The opener's own failure still reads its standard error.
    install("sleep 60 & echo $! > '" + viewer_pid.string() + "'\necho no handler >&2\nexit 4\n");
    const Status failed = open_with_default_app("/tmp/report.html");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "xdg-open failed with status 4: no handler");
    kill_from(viewer_pid);

    // An opener that is itself still busy after its patience has handed over.
    install("echo $$ > '" + opener_pid.string() + "'\nexec sleep 60\n");
    EXPECT_TRUE(open_with_default_app("/tmp/report.html", std::chrono::milliseconds(200)));
    const std::string opener = testing::line_written_to(opener_pid);
    EXPECT_FALSE(opener.empty()) << "the opener did not start";
    testing::kill_if_running(opener);
}

TEST(OpenWithDefaultApp, MissingXdgOpenIsAnError) {
    FakePrograms empty(false);
    EXPECT_FALSE(open_with_default_app("/tmp/report.html"));
}

// Blocks SIGTERM, SIGHUP and SIGINT in this thread for the scope, as the
// program blocks them in all of its threads.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// Ignores a signal for the scope, as the program ignores SIGXFSZ for itself
// or was started ignoring SIGHUP (nohup).
class SignalIgnored {
public:
    explicit SignalIgnored(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(signal_, &ignore, &previous_);
    }
    ~SignalIgnored() { ::sigaction(signal_, &previous_, nullptr); }
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

// The started program's own blocked and ignored signals, as the lines
// "SigBlk:\t<mask>" and "SigIgn:\t<mask>" of its /proc/self/status.
constexpr const char* kReportSignals = "/usr/bin/grep -E '^Sig(Blk|Ign)' /proc/self/status";

std::string signal_lines(const std::string& status) {
    std::string lines;
    for (const char* key : {"SigBlk:", "SigIgn:"}) {
        const size_t line = status.find(key);
        lines += line == std::string::npos ? std::string(key) + " missing"
                                           : status.substr(line, status.find('\n', line) - line);
        lines += '\n';
    }
    return lines;
}

// A script in `dir` that writes its signal lines to `report` and exits 0.
void install_reporter(const std::filesystem::path& dir, const std::string& name, const std::filesystem::path& report) {
    testing::write_text(dir / name, "#!/bin/sh\n" + std::string(kReportSignals) + " > '" + report.string() +
                                        ".part'\n/usr/bin/mv '" + report.string() + ".part' '" + report.string() +
                                        "'\n");
    ::chmod((dir / name).c_str(), 0755);
}

// The program blocks its ending signals in every thread and ignores SIGXFSZ
// (a write past a size limit is then an error, not its end). A converter, a
// dialog, an opener or the installer that it starts must inherit neither:
// blocked, the signals could not end it; ignored, a converter under a size
// limit writes a cut-off PDF and reports success. That holds also for an
// ending signal that the program was started with ignored (nohup's SIGHUP).
// Each way of starting a program reports what the started program has.
TEST(ChildProcesses, StartWithEverySignalAtItsDefault) {
    TempDir dir;
    const ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
    const auto report = dir / "signals";
    const auto reported = [&] {
        testing::eventually([&] { return std::filesystem::exists(report); });
        const std::string text = testing::read_text(report);
        std::filesystem::remove(report);
        return text;
    };
    for (const char* name : {"zenity", "xdg-open"}) install_reporter(dir.path(), name, report);
    install_reporter(dir.path(), "installer", report);
    const std::vector<std::string> argv{"sh", "-c", std::string(kReportSignals)};

    const struct {
        const char* way;
        std::function<std::string()> start;
    } ways[] = {
        {"run_process",
         [&] {
             auto run = run_process(argv);
             return run ? run->out : run.error();
         }},
        {"run_process in a group of its own",
         [&] {
             auto run = run_process(argv, far_off());
             return run ? run->out : run.error();
         }},
        {"launch_process",
         [&] {
             auto run = launch_process({"sh", "-c", std::string(kReportSignals) + " >&2"}, std::chrono::minutes(10));
             return run ? run->err : run.error();
         }},
        {"a dialog",
         [&] {
             (void)pick_file_to_open({{"All files", {"*"}}});
             return reported();
         }},
        {"the opener",
         [&] {
             const Status opened = open_with_default_app("/tmp/report.html", std::chrono::minutes(10));
             return opened ? reported() : opened.error();
         }},
        {"the installer",
         [&] {
             const Status started = start_installer(dir / "installer");
             return started ? reported() : started.error();
         }},
    };
    const SignalIgnored file_size(SIGXFSZ);
    const SignalIgnored pipe(SIGPIPE);
    const EndingSignalsBlocked blocked;
    for (const auto& way : ways) {
        EXPECT_EQ(signal_lines(way.start()), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n") << way.way;
    }
    const SignalIgnored as_under_nohup(SIGHUP);
    for (const auto& way : ways) {
        EXPECT_EQ(signal_lines(way.start()), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n")
            << way.way << " under nohup";
    }
}

// How the owner of a run ends while the child still runs: by a signal, or
// by exiting on its own (as the program does when its display goes away).
struct OwnerEnd {
    const char* name;
    int signal;  // 0: it exits
};

// Runs `argv` through run_process (with a deadline far off) in a process of
// its own, a fork of this test, which ends as `end` says once `started`
// exists.
void run_in_owner_until(const std::vector<std::string>& argv, const std::filesystem::path& output,
                        const std::filesystem::path& started, const OwnerEnd& end) {
    int command[2];
    ASSERT_EQ(::pipe(command), 0);
    const pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        ::close(command[1]);
        std::thread([&] { (void)run_process(argv, far_off(), {}, output); }).detach();
        char byte = 0;
        while (::read(command[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(command[0]);
    const bool running = testing::eventually([&] { return std::filesystem::exists(started); });
    if (end.signal != 0) ::kill(owner, end.signal);
    ::close(command[1]);  // an owner that is still there exits now
    int status = 0;
    while (::waitpid(owner, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(running) << "the child did not start";
    if (end.signal != 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end.signal) << end.name;
    } else {
        EXPECT_TRUE(WIFEXITED(status)) << end.name;
    }
}

// However the program that ran a child in a group of its own ends, nothing
// of that group stays: a child that ignores SIGTERM, what it started, and
// the file it was writing.
TEST(RunProcessOwner, NothingOfTheGroupOutlivesItsOwner) {
    const OwnerEnd ends[] = {{"SIGKILL", SIGKILL}, {"SIGTERM", SIGTERM}, {"exit", 0}};
    for (const OwnerEnd& end : ends) {
        TempDir dir;
        const auto child_pid = dir / "child.pid";
        const auto grandchild_pid = dir / "grandchild.pid";
        const auto output = dir / ".output.tmp";
        const auto started = dir / "started";
        const std::string script = "trap '' TERM HUP INT\n"
                                   "sleep 300 & echo $! > \"$0\"\n"
                                   "echo $$ > \"$1\"\n"
                                   ": > \"$2\"; : > \"$3\"\n"
                                   "wait\n";
        run_in_owner_until({"sh", "-c", script, grandchild_pid.string(), child_pid.string(), output.string(),
                            started.string()},
                           output, started, end);
        const std::string pids[] = {testing::line_written_to(child_pid), testing::line_written_to(grandchild_pid)};
        // One wait for the whole group, so that a group left running fails
        // within the bound once, not once per part.
        testing::eventually([&] {
            return testing::process_gone(pids[0]) && testing::process_gone(pids[1]) && !std::filesystem::exists(output);
        });
        for (const std::string& pid : pids) {
            EXPECT_TRUE(testing::process_gone(pid)) << pid << " outlives its owner's " << end.name;
            testing::kill_if_running(pid);
        }
        EXPECT_FALSE(std::filesystem::exists(output)) << "the group's file outlives its owner's " << end.name;
    }
}

// An opener still running after its patience is handed to the system: it
// is no child of this program, and no thread of it waits for the opener.
TEST(OpenWithDefaultApp, AnOpenerPastItsPatienceIsNoChildOfOurs) {
    TempDir dir;
    const ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
    const auto opener_pid = dir / "opener.pid";
    testing::write_text(dir / "xdg-open", "#!/bin/sh\necho $$ > '" + opener_pid.string() + "'\nexec sleep 300\n");
    ::chmod((dir / "xdg-open").c_str(), 0755);

    const size_t threads = testing::thread_count();
    EXPECT_TRUE(open_with_default_app("/tmp/report.html", std::chrono::milliseconds(200)));
    const std::string opener = testing::line_written_to(opener_pid);
    ASSERT_FALSE(opener.empty()) << "the opener did not start";
    EXPECT_EQ(testing::thread_count(), threads) << "a thread waits for the opener";
    EXPECT_NE(testing::parent_of(opener), ::getpid());
    testing::kill_if_running(opener);
}

// Quitting while the opener runs does not wait for its patience.
TEST(OpenWithDefaultApp, AStopRequestEndsTheWaitForTheOpener) {
    TempDir dir;
    const ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
    const auto opener_pid = dir / "opener.pid";
    testing::write_text(dir / "xdg-open", "#!/bin/sh\necho $$ > '" + opener_pid.string() + "'\nexec sleep 300\n");
    ::chmod((dir / "xdg-open").c_str(), 0755);

    std::stop_source stop;
    auto opened = std::async(std::launch::async, [&] {
        return open_with_default_app("/tmp/report.html", std::chrono::hours(1), stop.get_token());
    });
    const std::string opener = testing::line_written_to(opener_pid);
    stop.request_stop();
    const bool returned = testing::eventually([&] { return finished(opened); });
    testing::kill_if_running(opener);
    ASSERT_FALSE(opener.empty()) << "the opener did not start";
    ASSERT_TRUE(returned) << "the stop request did not end the wait";
    EXPECT_TRUE(opened.get());
}

// A start that fails reads as the system's reason.
TEST(HandOver, AProgramThatCannotRunIsAnError) {
    TempDir dir;
    const auto not_executable = dir / "installer";
    testing::write_text(not_executable, "#!/bin/sh\n");
    ::chmod(not_executable.c_str(), 0600);
    const struct {
        std::filesystem::path program;
        std::string error;
    } cases[] = {{not_executable, "Permission denied"}, {dir / "missing", "No such file or directory"}};
    for (const auto& c : cases) {
        // Root may run what no one may execute only when some execute bit is set.
        const auto started = hand_over({c.program, {c.program.string()}}, std::chrono::minutes(10));
        ASSERT_FALSE(started) << c.program;
        EXPECT_EQ(started.error(), c.error);
    }
}

// The installer runs on after this program, in a session of its own; it is
// no child of ours and no thread of ours waits for it.
TEST(StartInstaller, RunsInASessionOfItsOwnThatNothingOfOursWaitsFor) {
    TempDir dir;
    const auto installer = dir / "tarrow-update.AppImage";
    const auto pid_file = dir / "installer.pid";
    testing::write_text(installer, "#!/bin/sh\necho $$ > '" + pid_file.string() + "'\nexec sleep 300\n");
    ::chmod(installer.c_str(), 0700);

    const size_t threads = testing::thread_count();
    ASSERT_TRUE(start_installer(installer));
    const std::string pid = testing::line_written_to(pid_file);
    ASSERT_FALSE(pid.empty()) << "the installer did not start";
    EXPECT_EQ(testing::session_of(pid), std::stol(pid));
    EXPECT_NE(testing::parent_of(pid), ::getpid());
    EXPECT_EQ(testing::thread_count(), threads) << "a thread waits for the installer";
    testing::kill_if_running(pid);

    const Status refused = start_installer(dir / "missing");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Could not start the installer: No such file or directory");
}

// The ending signals, sent to the whole process, reach the watch's thread
// only: it calls back, and the process, including a thread started after
// the watch, goes on. One that the process was started with ignored (SIGHUP
// under nohup) stays ignored: it is sent first, and then the signal of the
// row. Run in a fork of this test, which the signals must not reach.
TEST(TerminationSignals, EachEndingSignalCallsBackAndEndsNothing) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int ready[2];
        int called[2];
        int finish[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(called), 0);
        ASSERT_EQ(::pipe(finish), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        const int ignored = signal == SIGHUP ? SIGTERM : SIGHUP;
        if (child == 0) {
            char byte = 0;
            ::signal(ignored, SIG_IGN);
            {
                const TerminationSignals watch([&] { (void)!::write(called[1], &byte, 1); });
                if (!watch.watching()) ::_exit(3);
                sigset_t blocked;
                pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
                if (sigismember(&blocked, ignored) || !sigismember(&blocked, signal)) ::_exit(4);
                std::thread later([&] { (void)!::read(finish[0], &byte, 1); });
                (void)!::write(ready[1], "r", 1);
                later.join();
            }
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::kill(child, ignored);
        ::kill(child, signal);
        pollfd answer{called[0], POLLIN, 0};
        const bool calls_back = ::poll(&answer, 1, 60'000) == 1 && ::read(called[0], &byte, 1) == 1;
        // One call, for the signal that is not ignored.
        pollfd more{called[0], POLLIN, 0};
        const bool called_again = calls_back && ::poll(&more, 1, 0) == 1;
        (void)!::write(finish[1], "f", 1);
        int status = 0;
        const bool ended = testing::eventually([&] { return ::waitpid(child, &status, WNOHANG) == child; });
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        for (int* pipe : {ready, called, finish}) {
            ::close(pipe[0]);
            ::close(pipe[1]);
        }
        EXPECT_TRUE(ended) << strsignal(signal) << ": the watch did not stop";
        EXPECT_TRUE(calls_back) << strsignal(signal);
        EXPECT_FALSE(called_again) << strsignal(ignored) << " was not left ignored";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(signal) << " ended the process";
    }
}

}  // namespace
}  // namespace tarrow
