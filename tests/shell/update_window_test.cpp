// The update check as the user meets it: answers applied at the start of a
// frame, the status line for automatic checks, and the "Check for Updates"
// window with its texts and buttons in every state.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/update_check.h"
#include "shell/frame_harness.h"
#include "shell/job_answers.h"
#include "shell/update_window.h"
#include "support/wake_counter.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using namespace std::chrono_literals;
using testing::FrameHarness;

// This is the window's title, which both the lookups by harness and those by ImGui use.
constexpr const char* kWindow = "Check for Updates";

// The version is fixed because the expected texts contain it. Date and notes are optional, and the
// window leaves out their lines when they are missing.
UpdateRelease release(std::optional<std::string> date, std::optional<std::string> notes) {
    return UpdateRelease{.updater_handle = {}, .release_version = "1.0.42", .release_date = std::move(date),
                         .release_notes = std::move(notes)};
}

// Frames until the running check or install has answered (a bounded wait:
// in this build neither touches the network).
void frames_until_answered(FrameHarness& h) {
    // The bound is 6000 rounds of 10 ms, about a minute plus the time of the frames. Running out
    // of it is not reported here, so the callers check the state they expect afterwards.
    for (int i = 0; i < 6000 && (h.app.update_check_rx || h.app.update_install_rx); ++i) {
        std::this_thread::sleep_for(10ms);
        h.frame();
    }
    // A last frame is drawn even if there was nothing to wait for, so the callers read texts that
    // belong to the final state.
    h.frame();
}

TEST(UpdateAnswers, AutomaticChecksReportOnTheStatusLineManualOnesInTheWindow) {
    // The expected state is compared by its kind alone, which is why the failed and available
    // states need no text or release here. A status of nullopt means that the status line stays
    // empty. The window opens by itself in one case: a manual check that found an update.
    const struct {
        UpdateCheckResult answer;
        bool manual;
        UpdateState state;
        std::optional<std::string> status;
        bool window;
    } cases[] = {
        {{UpdateCheckResult::NoUpdate{}}, false, update::UpToDate{}, "No updates available.", false},
        {{std::string("timeout")}, false, update::CheckFailed{}, "Update check failed.", false},
        {{release(std::nullopt, std::nullopt)}, false, update::Available{},
         "Update available. Use Help -> Check for Updates...", false},
        {{UpdateCheckResult::NoUpdate{}}, true, update::UpToDate{}, std::nullopt, false},
        {{std::string("timeout")}, true, update::CheckFailed{}, std::nullopt, false},
        {{release(std::nullopt, std::nullopt)}, true, update::Available{}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        App app;
        FrameContext ctx;
        auto [tx, rx] = make_channel<UpdateCheckResult>();
        // The test keeps the sending end and leaves the job's other part empty, so no worker runs
        // and the moment of the answer is under its control.
        app.update_check_rx = Job<UpdateCheckResult>{rx, {}};
        app.update_state = update::Checking{};
        app.update_check_manual = c.manual;
        // The first call finds the channel empty. It must leave the job and the state alone, not
        // take the missing answer for a failure.
        apply_job_answers(app, ctx);
        EXPECT_TRUE(std::holds_alternative<update::Checking>(app.update_state)) << "nothing sent yet";
        tx.send(c.answer);
        apply_job_answers(app, ctx);
        // An answered job has to be cleared, since a filled one counts as a check still running.
        EXPECT_FALSE(app.update_check_rx);
        EXPECT_EQ(app.status_message, c.status);
        EXPECT_EQ(app.update_window_open, c.window);
        // The index of the variant tells which state it holds without comparing the contents.
        EXPECT_EQ(app.update_state.index(), c.state.index());
    }
}

TEST(UpdateAnswers, AStartedInstallerClosesTheWindowTheNormalWay) {
    // The same installer answer is tried with and without unsaved changes, since the request to
    // close goes through the same question as Quit.
    for (const bool modified : {false, true}) {
        FrameHarness h;
        h.app.modified = modified;
        auto [tx, rx] = make_channel<UpdateInstallResult>();
        h.app.update_install_rx = Job<UpdateInstallResult>{rx, {}};
        h.app.update_state = update::Installing{};
        // In an install result nullopt is success, and a string is the reason of a failure, as in
        // the next test.
        tx.send(std::nullopt);
        h.frame();
        EXPECT_TRUE(std::holds_alternative<update::Installed>(h.app.update_state));
        EXPECT_EQ(h.app.status_message, "Update installed. Restart to finish.");
        // The first frame takes in the answer and the second deals with the request to close, so
        // the outcome is checked after both.
        h.frame();
        EXPECT_EQ(h.window_closed(), !modified);
        EXPECT_EQ(h.app.unsaved_changes_open, modified) << "unsaved changes are asked about first";
    }
}

TEST(UpdateAnswers, AFailedInstallKeepsTheWindowAndSaysNothingOnTheStatusLine) {
    FrameHarness h;
    auto [tx, rx] = make_channel<UpdateInstallResult>();
    h.app.update_install_rx = Job<UpdateInstallResult>{rx, {}};
    h.app.update_state = update::Installing{};
    tx.send(std::string("signature mismatch"));
    h.frame();
    // Two frames are drawn, as many as a successful install needs to close the window, so a wrong
    // request to close would have shown by now.
    h.frame();
    ASSERT_TRUE(std::holds_alternative<update::InstallFailed>(h.app.update_state));
    EXPECT_EQ(std::get<update::InstallFailed>(h.app.update_state).error, "signature mismatch");
    EXPECT_FALSE(h.app.status_message);
    EXPECT_FALSE(h.window_closed());
}

TEST(UpdateWindow, TextsOfEveryState) {
    const ImVec4 red = rgb(0xFF0000);
    const struct {
        UpdateState state;
        std::vector<std::string> texts;
        // Marks the failure states, whose headline must be red; the reason below it is not checked
        // for colour.
        bool first_red = false;
    } cases[] = {
        {update::Idle{}, {"Ready to check for updates."}},
        {update::Checking{}, {"Checking for updates..."}},
        {update::Available{release("2025-03-07 9:30:00.0 +00:00:00", "Faster.")},
         {"Update available: 1.0.42", "Published: 2025-03-07 9:30:00.0 +00:00:00", "Release notes:", "Faster."}},
        {update::Available{release(std::nullopt, std::nullopt)}, {"Update available: 1.0.42"}},
        {update::UpToDate{}, {"You're up to date."}},
        {update::CheckFailed{"No valid update endpoints configured."},
         {"Update check failed.", "No valid update endpoints configured."}, true},
        {update::Installing{}, {"Installing update..."}},
        {update::Installed{}, {"Update installed. Restart the app to finish."}},
        {update::InstallFailed{"disk full"}, {"Update install failed.", "disk full"}, true},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        h.app.update_state = c.state;
        h.app.update_window_open = true;
        h.frame();
        std::vector<std::string> expected = c.texts;
        // The three buttons are part of the drawn texts and appear in every state, enabled or not.
        // Since whole lists are compared, a stray line such as "Published:" without a date fails
        // too.
        expected.insert(expected.end(), {"Check Now", "Install Update", "Close"});
        EXPECT_EQ(h.texts_in(kWindow), expected);
        if (c.first_red) {
            const DrawnItem* headline = h.find(c.texts[0], kWindow);
            ASSERT_TRUE(headline);
            // Full red with no green already rules out white, grey and black text, so these two
            // channels are enough.
            EXPECT_EQ(headline->color.x, red.x);
            EXPECT_EQ(headline->color.y, red.y);
        }
    }
}

TEST(UpdateWindow, ALongReasonWrapsAndShowsInFull) {
    // The reasons are full sentences of different lengths, the last long enough to need several
    // lines at the window's width.
    const std::string reasons[] = {
        "The server answered the request for the update manifest with HTTP status 503.",
        "The update manifest is larger than the limit of 1048576 bytes.",
        "The update's signature does not match the downloaded package.",
        "Could not download the update package: only https addresses are used, and the address or a redirect "
        "was not one.",
    };
    for (const std::string& reason : reasons) {
        // Both failure states show a reason, so each sentence goes through both.
        for (const UpdateState& state :
             {UpdateState{update::CheckFailed{reason}}, UpdateState{update::InstallFailed{reason}}}) {
            FrameHarness h;
            h.app.update_state = state;
            h.app.update_window_open = true;
            h.frame();
            h.frame();  // the window takes its height from the frame before
            const DrawnItem* text = h.find(reason, kWindow);
            const DrawnItem* close = h.find("Close", kWindow);
            const ImGuiWindow* window = ImGui::FindWindowByName(kWindow);
            ASSERT_TRUE(text && close && window) << reason;
            // What lies outside this rectangle is clipped, so text that reaches past it would be
            // cut off on screen. The Close button comes after the text; if its lower edge is
            // inside, the window has grown enough for what is above it.
            const ImRect inside = window->InnerClipRect;
            EXPECT_GE(text->min.x, inside.Min.x) << reason;
            EXPECT_LE(text->max.x, inside.Max.x) << reason;
            EXPECT_LE(close->max.y, inside.Max.y) << "the window grows to the text: " << reason;
        }
    }
}

// The window sleeps while idle: the worker's answer wakes it, and the one
// frame that follows shows the answer, not "Checking for updates...".
TEST(UpdateWindow, TheAnswerOfACheckOrAnInstallWakesTheWindow) {
    // A case names the action that starts a worker and the text its answer must leave in the
    // window. The install case has to put an available release in place first, because the button
    // is disabled otherwise.
    const struct {
        const char* what;
        std::function<void(FrameHarness&)> start;
        std::string answer;
    } cases[] = {
        {"Help > Check for Updates...",
         [](FrameHarness& h) { ASSERT_TRUE(h.click_menu("Help", "Check for Updates...")); },
         "No valid update endpoints configured."},
        {"Install Update",
         [](FrameHarness& h) {
             h.app.update_state = update::Available{release(std::nullopt, std::nullopt)};
             h.app.update_window_open = true;
             h.frame();
             ASSERT_TRUE(h.click("Install Update", kWindow));
         },
         "This build has no update public key configured, so it cannot verify and install updates."},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        // The counter exists before the worker starts, so an answer that comes at once is counted
        // too.
        const testing::WakeCounter wakes;
        // A failed ASSERT inside the step leaves just the lambda, not the test; the expectations
        // that follow then report that no wake came.
        c.start(h);
        // No frame is drawn while waiting, so the wake has to come from the worker and not from a
        // frame that happens to look at the channel.
        EXPECT_TRUE(testing::eventually([&] { return wakes.count() > 0; })) << c.what << ": no wake";
        h.frame();
        // The frame picked up the answer and waited for the worker: no wake
        // is still to come.
        EXPECT_FALSE(h.app.update_check_rx || h.app.update_install_rx) << c.what;
        // This is read after the job has been cleared, so the count is final. A second wake would
        // mean a needless frame in an idle window.
        EXPECT_EQ(wakes.count(), 1) << c.what;
        const std::vector<std::string> texts = h.texts_in(kWindow);
        // Entry 0 is the headline and entry 1 the reason below it.
        ASSERT_GE(texts.size(), 2u) << c.what;
        EXPECT_EQ(texts[1], c.answer) << c.what;
    }
}

TEST(UpdateWindow, ButtonsEnabledByState) {
    // Check Now is disabled while a check is running and in no other state, and Install Update is
    // enabled only when a release is available. During an install Check Now stays enabled, and the
    // next test shows that pressing it has no effect.
    const struct {
        UpdateState state;
        bool check_now;
        bool install;
    } cases[] = {
        {update::Idle{}, true, false},          {update::Checking{}, false, false},
        {update::Available{}, true, true},      {update::UpToDate{}, true, false},
        {update::CheckFailed{}, true, false},   {update::Installing{}, true, false},
        {update::Installed{}, true, false},     {update::InstallFailed{}, true, false},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        h.app.update_state = c.state;
        h.app.update_window_open = true;
        h.frame();
        const DrawnItem* check = h.find("Check Now", kWindow);
        const DrawnItem* install = h.find("Install Update", kWindow);
        const DrawnItem* close = h.find("Close", kWindow);
        ASSERT_TRUE(check && install && close);
        EXPECT_EQ(check->enabled, c.check_now) << c.state.index();
        EXPECT_EQ(install->enabled, c.install) << c.state.index();
        EXPECT_TRUE(close->enabled);
    }
}

TEST(UpdateWindow, CheckNowWhileInstallingDoesNothingAndCloseLeavesTheState) {
    FrameHarness h;
    h.app.update_state = update::Installing{};
    h.app.update_window_open = true;
    h.frame();
    // The click itself succeeds because the button is enabled. The refusal lies in the handler,
    // which must neither change the state nor start a job while an install is running.
    ASSERT_TRUE(h.click("Check Now", kWindow));
    EXPECT_TRUE(std::holds_alternative<update::Installing>(h.app.update_state));
    EXPECT_FALSE(h.app.update_check_rx);
    ASSERT_TRUE(h.click("Close", kWindow));
    EXPECT_FALSE(h.app.update_window_open);
    // Closing hides the window and does not cancel: the install goes on and the state is there
    // when the window opens again.
    EXPECT_TRUE(std::holds_alternative<update::Installing>(h.app.update_state));
}

TEST(UpdateWindow, InstallWithoutAKeyInThisBuildIsRefused) {
    // This build has neither an update host nor a key: "Install Update"
    // starts the worker, which refuses before any download.
    FrameHarness h;
    h.app.update_state = update::Available{release(std::nullopt, std::nullopt)};
    h.app.update_window_open = true;
    h.frame();
    // The click starts a real worker, unlike the tests that send the answer themselves, so its
    // result has to be waited for.
    ASSERT_TRUE(h.click("Install Update", kWindow));
    frames_until_answered(h);
    ASSERT_TRUE(std::holds_alternative<update::InstallFailed>(h.app.update_state));
    const std::vector<std::string> texts = h.texts_in(kWindow);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "This build has no update public key configured, so it cannot verify and install updates.");
}

TEST(UpdateChecks, TheFirstFrameChecksAutomaticallyAndWithoutAnEndpointFailsQuietly) {
    FrameHarness h;
    h.app.startup_update_check_pending = true;
    h.frame();
    // The first frame uses up the request, so later frames do not start the check again.
    EXPECT_FALSE(h.app.startup_update_check_pending);
    frames_until_answered(h);
    ASSERT_TRUE(std::holds_alternative<update::CheckFailed>(h.app.update_state));
    EXPECT_EQ(std::get<update::CheckFailed>(h.app.update_state).error, "No valid update endpoints configured.");
    EXPECT_EQ(h.app.status_message, "Update check failed.");
    // An automatic check that fails is reported on the status line and must not bring up a window
    // nobody asked for.
    EXPECT_FALSE(h.app.update_window_open);

    // Help > Check for Updates... replaces the failure by a manual check,
    // whose answer goes to the window only.
    h.app.status_message.reset();
    ASSERT_TRUE(h.click_menu("Help", "Check for Updates..."));
    frames_until_answered(h);
    EXPECT_TRUE(h.app.update_window_open);
    EXPECT_TRUE(h.app.update_check_manual);
    EXPECT_FALSE(h.app.status_message);
    const std::vector<std::string> texts = h.texts_in(kWindow);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Update check failed.");
}

TEST(UpdateChecks, AManualRequestDuringTheAutomaticCheckStartsNothingNew) {
    App app;
    auto [tx, rx] = make_channel<UpdateCheckResult>();
    app.update_state = update::Checking{};
    // A filled job is what marks a check as running, and start_update_check has to leave it in
    // place.
    app.update_check_rx = Job<UpdateCheckResult>{rx, {}};
    start_update_check(app, true);
    // The running check keeps its automatic character. If the request turned it into a manual one,
    // its answer would no longer reach the status line, which the last expectation checks.
    EXPECT_FALSE(app.update_check_manual);
    tx.send({release(std::nullopt, std::nullopt)});
    FrameContext ctx;
    apply_job_answers(app, ctx);
    EXPECT_EQ(app.status_message, "Update available. Use Help -> Check for Updates...");
}

}  // namespace
}  // namespace tarrow
