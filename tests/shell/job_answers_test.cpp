// The background jobs' answers come into the App in one step of the frame,
// and a job that can have no thread answers with its failure, its work
// never run on the frame's thread.
#include "shell/job_answers.h"

#include <gtest/gtest.h>

#include <functional>

#include "exports/export_test_env.h"
#include "exports/pdf_export.h"
#include "exports/pdf_tools.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"
#include "support/no_threads.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::FrameHarness;

constexpr const char* kUpdateWindow = "Check for Updates";

// Every job answered at once: the one step takes each answer, applies it
// and drops its job; before that it leaves everything as it is.
TEST(JobAnswers, OneStepAppliesTheAnswerOfEveryJob) {
    testing::TempDir dir;
    App app;
    auto [check_tx, check_rx] = make_channel<UpdateCheckResult>();
    auto [install_tx, install_rx] = make_channel<UpdateInstallResult>();
    auto [pdf_tx, pdf_rx] = make_channel<PdfExportAnswer>();
    app.update_check_rx = Job<UpdateCheckResult>{check_rx, {}};
    app.update_install_rx = Job<UpdateInstallResult>{install_rx, {}};
    app.pdf_export = Job<PdfExportAnswer>{pdf_rx, {}};
    app.update_check_manual = true;
    set_status_message(app, kPdfConvertingText);

    FrameContext ctx;
    apply_job_answers(app, ctx);
    EXPECT_TRUE(app.update_check_rx && app.update_install_rx && app.pdf_export) << "nothing has answered";
    EXPECT_EQ(app.status_message, kPdfConvertingText);

    check_tx.send({UpdateRelease{.release_version = "1.0.42"}});
    install_tx.send(std::string("disk full"));
    const fs::path target = dir / "out.pdf";
    pdf_tx.send({.outcome = PdfConversionOutcome::NotOpened, .target = target, .configuration_name = "Studio B",
                 .buzz_status = "Completed"});
    apply_job_answers(app, ctx);
    EXPECT_FALSE(app.update_check_rx || app.update_install_rx || app.pdf_export);
    EXPECT_TRUE(app.update_window_open) << "the manual check found a release";
    ASSERT_TRUE(std::holds_alternative<update::InstallFailed>(app.update_state));
    EXPECT_EQ(std::get<update::InstallFailed>(app.update_state).error, "disk full");
    EXPECT_FALSE(app.status_message) << "the conversion is over";
    EXPECT_NE(testing::pdf_info(target).find("Title:           Varno | Tarrow \u2013 Studio B\n"), std::string::npos)
        << "the fallback writer's PDF";
}

// Without a thread to be had, each job answers its failure at once: the
// frame after the click shows it, and nothing of the work ran (no converter,
// no update request), neither on the frame's thread nor anywhere else.
TEST(JobAnswers, WithoutAThreadEveryJobAnswersItsFailure) {
    const struct {
        const char* job;
        std::function<void(FrameHarness&)> start;
        std::function<void(FrameHarness&)> check;
        std::string err = {};
    } cases[] = {
        {"update check", [](FrameHarness& h) { ASSERT_TRUE(h.click_menu("Help", "Check for Updates...")); },
         [](FrameHarness& h) {
             ASSERT_TRUE(std::holds_alternative<update::CheckFailed>(h.app.update_state));
             EXPECT_EQ(h.texts_in(kUpdateWindow)[1], "The program could not start a thread for the update check.");
         }},
        {"update install",
         [](FrameHarness& h) {
             h.app.update_state = update::Available{UpdateRelease{.release_version = "1.0.42"}};
             h.app.update_window_open = true;
             h.frame();
             ASSERT_TRUE(h.click("Install Update", kUpdateWindow));
         },
         [](FrameHarness& h) {
             ASSERT_TRUE(std::holds_alternative<update::InstallFailed>(h.app.update_state));
             EXPECT_EQ(h.texts_in(kUpdateWindow)[1], "The program could not start a thread for the update install.");
         }},
        {"PDF export", [](FrameHarness& h) { h.press(key::P, testing::kCtrlShift); },
         [](FrameHarness& h) {
             for (const auto& call : h.sandbox().calls()) EXPECT_NE(call[0], "wkhtmltopdf") << "a converter ran";
             EXPECT_NE(testing::pdf_info(h.sandbox().root() / "out.pdf").find("Pages:           1\n"),
                       std::string::npos)
                 << "the fallback writer's PDF";
             EXPECT_FALSE(h.app.status_message) << "nothing converts";
         },
         "HTML\u2192PDF conversion failed: The program could not start a thread for the PDF conversion.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        FrameHarness h;
        testing::TempDir temp;
        testing::ScopedEnv tmpdir("TMPDIR", temp.path().string());
        testing::install_script(h.sandbox().fakes().dir(), "wkhtmltopdf", "exit 0");
        h.sandbox().fakes().answer((h.sandbox().root() / "out.pdf").string());
        const testing::NoThreads no_threads;

        ::testing::internal::CaptureStderr();
        c.start(h);
        h.frame();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(no_threads.asked(), 1);
        EXPECT_FALSE(h.app.update_check_rx || h.app.update_install_rx || h.app.pdf_export);
        c.check(h);
        EXPECT_EQ(err, c.err);
    }
}

}  // namespace
}  // namespace tarrow
