#include "platform/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>

#include "platform/open_external.h"
#include "../support/test_env.h"

namespace tarrow {
namespace {

using testing::FakePrograms;
using testing::ScopedEnv;
using testing::TempDir;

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

TEST(RunProcess, MissingProgramIsAnError) {
    auto result = run_process({"tarrow-no-such-program"});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "program not found: tarrow-no-such-program");
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

ProcessDeadline in_one_second() { return std::chrono::steady_clock::now() + std::chrono::seconds(1); }

TEST(RunProcessDeadline, HangingChildAndWhatItStartedAreKilled) {
    TempDir dir;
    const std::string pid_file = (dir / "pid").string();
    // The background sleep is what the child started; the child waits on it.
    auto result = run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo started; wait", pid_file},
                              in_one_second());
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->timed_out);
    EXPECT_EQ(result->exit_code, -1);
    EXPECT_EQ(result->out, "started\n");
    EXPECT_TRUE(testing::process_ended(trimmed(testing::read_text(pid_file))));
}

TEST(RunProcessDeadline, ChildThatExitedKeepsItsStatusAndItsLeftoversAreKilled) {
    TempDir dir;
    const std::string pid_file = (dir / "pid").string();
    // The leftover sleep holds the output open after the child exits 0.
    auto result = run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo done", pid_file}, in_one_second());
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->timed_out);
    EXPECT_EQ(result->exit_code, 0);
    EXPECT_EQ(result->out, "done\n");
    EXPECT_TRUE(testing::process_ended(trimmed(testing::read_text(pid_file))));
}

TEST(RunProcessDeadline, ChildThatClosesItsOutputIsStillBounded) {
    auto result = run_process({"sh", "-c", "exec >/dev/null 2>&1; sleep 300"}, in_one_second());
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->timed_out);
    EXPECT_EQ(result->exit_code, -1);
}

TEST(RunProcessDeadline, QuickChildIsUntouched) {
    auto result = run_process({"sh", "-c", "echo out; exit 4"}, std::chrono::steady_clock::now() + std::chrono::minutes(2));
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
        return run_process({"sh", "-c", "sleep 300 & echo $! > \"$0\"; echo started; wait", pid_file},
                           std::chrono::steady_clock::now() + std::chrono::minutes(2), stop.get_token());
    });
    const std::string grandchild = testing::line_written_to(pid_file);
    ASSERT_FALSE(grandchild.empty()) << "the child did not start";
    stop.request_stop();
    ASSERT_TRUE(testing::eventually([&] { return finished(run); })) << "the stop request did not end the run";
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
    kill_from(opener_pid);
}

TEST(OpenWithDefaultApp, MissingXdgOpenIsAnError) {
    FakePrograms empty(false);
    EXPECT_FALSE(open_with_default_app("/tmp/report.html"));
}

}  // namespace
}  // namespace tarrow
