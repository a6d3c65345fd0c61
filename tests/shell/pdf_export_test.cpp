#include "exports/pdf_export.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <regex>
#include <thread>

#include "exports/export_test_env.h"
#include "shell/frame_harness.h"
#include "exports/pdf_tools.h"
#include "shell/job_answers.h"
#include "shell/shortcuts.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::FakePrograms;
using testing::ScopedEnv;
using testing::ScopedWorkingDir;
using testing::TempDir;

const std::string kWriteTarget =
    "for a in \"$@\"; do last=\"$a\"; done\n" + testing::write_whole_pdf("\"$last\"", 2000);

// A wkhtmltopdf that writes its PDF once the file `gate` exists.
std::string gated_converter(const fs::path& gate) {
    return "while [ ! -e '" + gate.string() + "' ]; do /usr/bin/sleep 0.02; done\n" + kWriteTarget;
}

// Applies the answers as the frames do until the export has finished.
void finish(App& app) {
    for (int k = 0; k < 3000 && app.pdf_export; ++k) {
        FrameContext ctx;
        apply_job_answers(app, ctx);
        if (app.pdf_export) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(app.pdf_export) << "the conversion did not end";
}

std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path());
    return out;
}

// The PDF export as a user runs it: a fake zenity answers the save dialog,
// the fake converters and opener are all of $PATH, the temporary folder and
// the working folder (with the real status icons) are the test's.
class PdfExport : public ::testing::Test {
protected:
    PdfExport() {
        fakes_.install("zenity");
        fakes_.answer(target_.string());
        app_.config_header.name = "Studio B";
    }

    void converter(const std::string& name, const std::string& body) { testing::install_script(fakes_.dir(), name, body); }

    // Takes the answer as the frames do once the export has finished.
    void finish_export() { finish(app_); }

    std::vector<std::vector<std::string>> calls_of(const std::string& program) const {
        auto calls = fakes_.calls();
        std::erase_if(calls, [&](const auto& call) { return call[0] != program; });
        return calls;
    }

    TempDir dir_;
    TempDir temp_;
    FakePrograms fakes_{false};
    // Set after every folder of the test's own is made.
    ScopedEnv tmpdir_{"TMPDIR", temp_.path().string()};
    ScopedWorkingDir cwd_{TARROW_SOURCE_DIR};
    fs::path target_ = dir_ / "out.pdf";
    App app_;
};

TEST_F(PdfExport, CancelWritesAndRunsNothing) {
    fakes_.cancel();
    converter("wkhtmltopdf", kWriteTarget);
    export_pdf(app_);
    EXPECT_FALSE(app_.pdf_export);
    EXPECT_TRUE(files_in(temp_.path()).empty());
    EXPECT_EQ(fakes_.calls().size(), 1u);
}

TEST_F(PdfExport, ConvertsOffTheFrameAndSaysSoOnTheStatusLine) {
    const fs::path gate = dir_ / "gate";
    converter("wkhtmltopdf", gated_converter(gate));
    export_pdf(app_);
    ASSERT_TRUE(app_.pdf_export);
    EXPECT_EQ(app_.status_message, kPdfConvertingText);

    // Still running: a second request neither asks again nor starts anew,
    // and an expired message comes back.
    export_pdf(app_);
    app_.status_message.reset();
    FrameContext ctx;
    apply_job_answers(app_, ctx);
    show_running_jobs(app_, ctx.now);
    EXPECT_TRUE(app_.pdf_export);
    EXPECT_EQ(app_.status_message, kPdfConvertingText);

    testing::write_text(gate, "");
    finish_export();
    EXPECT_EQ(fs::file_size(target_), 2000u);
    EXPECT_FALSE(app_.status_message) << "success is silent";

    const auto dialogs = calls_of("zenity");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                                    "--file-filter=PDF files | *.pdf", "--file-filter=All files | *",
                                                    "--filename=Studio B_routing.pdf"}));

    // The temporary report stays, private to its owner.
    const auto temps = files_in(temp_.path());
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(std::regex_match(temps[0].filename().string(),
                                 std::regex("tarrow_report_Studio B[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                            "[0-9a-f]{12}\\.html")))
        << temps[0];
    EXPECT_EQ(testing::read_text(temps[0]).rfind("<!DOCTYPE html>", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(temps[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto converted = calls_of("wkhtmltopdf");
    ASSERT_EQ(converted.size(), 1u);
    ASSERT_GT(converted[0].size(), 4u);
    EXPECT_EQ(converted[0][4], temps[0].string());
}

TEST_F(PdfExport, EveryExportHasItsOwnTemporaryFileInTheTemporaryFolder) {
    app_.config_header.name = "../a/b:c";
    converter("wkhtmltopdf", kWriteTarget);
    for (int k = 0; k < 2; ++k) {
        export_pdf(app_);
        finish_export();
    }
    const auto temps = files_in(temp_.path());
    ASSERT_EQ(temps.size(), 2u);
    for (const fs::path& temp : temps) EXPECT_EQ(temp.filename().string().rfind("tarrow_report_.._a_b_c", 0), 0u);
}

// The file that the user chose to overwrite stays as it was: nothing
// replaced it.
TEST_F(PdfExport, WhenNoConverterWorksTheReportOpensForPrinting) {
    testing::install_script(fakes_.dir(), "xdg-open", "exit 0");
    testing::write_text(target_, "the earlier file");
    export_pdf(app_);
    finish_export();
    EXPECT_EQ(app_.status_message, kPdfOpenedForPrintText);
    EXPECT_EQ(testing::read_text(target_), "the earlier file");
    EXPECT_EQ(files_in(dir_.path()), std::vector<fs::path>{target_});
}

TEST_F(PdfExport, FallbackPdfWhenTheBrowserCannotBeOpened) {
    testing::install_script(fakes_.dir(), "xdg-open", "exit 3");
    ::testing::internal::CaptureStderr();
    export_pdf(app_);
    finish_export();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Also failed to open HTML in browser: xdg-open failed with status 3\n"), std::string::npos);
    const std::string info = testing::pdf_info(target_);
    EXPECT_NE(info.find("Title:           Varno | Tarrow \u2013 Studio B\n"), std::string::npos) << info;
    EXPECT_FALSE(app_.status_message);
}

TEST_F(PdfExport, FallbackPdfWhenTheTemporaryFileCannotBeWritten) {
    ScopedEnv missing("TMPDIR", (dir_ / "no such folder").string());
    converter("wkhtmltopdf", kWriteTarget);
    ::testing::internal::CaptureStderr();
    export_pdf(app_);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to write temp HTML (falling back to legacy PDF): No such file or directory\n");
    EXPECT_FALSE(app_.pdf_export);
    EXPECT_TRUE(calls_of("wkhtmltopdf").empty());
    EXPECT_NE(testing::pdf_info(target_).find("Pages:           1\n"), std::string::npos);
}

// The converters write the target themselves, after removing what is there:
// a file marked read-only (left alone by every other save, also when run by
// root) or a folder is refused before any of them runs.
TEST_F(PdfExport, ATargetNoSaveCouldReplaceIsRefusedFirst) {
    converter("wkhtmltopdf", kWriteTarget);
    testing::write_text(target_, "keep");
    ::chmod(target_.c_str(), 0444);
    const fs::path folder = dir_ / "folder.pdf";
    fs::create_directory(folder);
    for (const fs::path& refused : {target_, folder}) {
        fakes_.answer(refused.string());
        ::testing::internal::CaptureStderr();
        export_pdf(app_);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("Failed to save PDF file: ", 0), 0u) << err;
        EXPECT_FALSE(app_.pdf_export);
    }
    EXPECT_TRUE(calls_of("wkhtmltopdf").empty());
    EXPECT_EQ(testing::read_text(target_), "keep");
    const auto dialogs = calls_of("zenity");
    ASSERT_FALSE(dialogs.empty());
    ASSERT_GT(dialogs.back().size(), 1u);
    EXPECT_EQ(dialogs.back()[1], "--error");
    EXPECT_TRUE(files_in(temp_.path()).empty());
}

// A folder that cannot take the file fails as a save, as in the other
// exports, before anything is converted or opened in a browser. A file that
// is already there and may be written is written in place by the converter,
// also in such a folder. The folder that refuses a new file refuses the
// unprivileged user, whom a test run by root becomes (root would pass it).
TEST_F(PdfExport, AFolderThatCannotTakeTheFileIsASaveError) {
    converter("wkhtmltopdf", kWriteTarget);
    testing::install_script(fakes_.dir(), "xdg-open", "exit 0");
    // The unprivileged user runs the fakes, writes their log and, were the
    // export to go on, the temporary report.
    testing::write_text(fakes_.dir() / "calls.log", "");
    ::chmod((fakes_.dir() / "calls.log").c_str(), 0666);
    ::chmod(fakes_.dir().c_str(), 0755);
    ::chmod(dir_.path().c_str(), 0755);
    ::chmod(temp_.path().c_str(), 0777);
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    const fs::path existing = locked / "existing.pdf";
    testing::write_text(existing, "old");
    testing::give_to_unprivileged_user(existing);
    ::chmod(locked.c_str(), 0555);

    const struct {
        fs::path target;
        std::string reason;  // empty: the export converts
    } cases[] = {
        {dir_ / "no such folder" / "out.pdf", "No such file or directory"},
        {locked / "out.pdf", "Permission denied"},
        {existing, ""},
    };
    for (const auto& c : cases) {
        fakes_.answer(c.target.string());
        const size_t calls_before = fakes_.calls().size();
        // What the export leaves on the status line once it has finished.
        const std::string status = testing::as_unprivileged_child([&]() -> std::string {
            App app;
            app.config_header.name = "Studio B";
            export_pdf(app);
            finish(app);
            return app.pdf_export ? "still converting" : app.status_message.value_or("");
        });
        EXPECT_EQ(status, "") << c.target;

        auto calls = fakes_.calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<ptrdiff_t>(calls_before));
        ASSERT_GE(calls.size(), 2u) << c.target;
        if (c.reason.empty()) {
            EXPECT_EQ(calls[1][0], "wkhtmltopdf");
            EXPECT_EQ(fs::file_size(c.target), 2000u);
            continue;
        }
        EXPECT_EQ(calls.size(), 2u) << "nothing converted or opened for " << c.target;
        EXPECT_EQ(calls[1], (std::vector<std::string>{"zenity", "--error", "--title=Export Error",
                                                      "--text=Failed to save PDF file:\n\n" + c.reason +
                                                          "\n\nPlease check that the file is not open in another "
                                                          "program.",
                                                      "--no-markup"}));
    }
    EXPECT_EQ(files_in(locked).size(), 1u) << "no trial file stays behind";
    EXPECT_EQ(files_in(temp_.path()).size(), 1u) << "only the conversion wrote its report";
}

// The converter writes the PDF and exits at once, but leaves a helper in a
// session of its own holding its output open, as long as a file exists (the
// test removes it at its end): the export is done when the converter is.
TEST_F(PdfExport, DoneWhenTheConverterExitsThoughAHelperHoldsItsOutput) {
    const fs::path hold = dir_ / "hold";
    testing::write_text(hold, "");
    const struct Release {
        fs::path hold;
        ~Release() { fs::remove(hold); }
    } release{hold};
    converter("wkhtmltopdf", kWriteTarget + "/usr/bin/setsid /bin/sh -c 'while [ -e \"$0\" ]; do /usr/bin/sleep "
                                            "0.05; done' '" + hold.string() + "' &\nexit 0");
    export_pdf(app_);
    finish_export();
    EXPECT_EQ(fs::file_size(target_), 2000u);
    EXPECT_FALSE(app_.status_message);
}

// The App owns the conversion: when it goes (as the window closes) the
// converter that runs ends, with what it started, and nothing more is tried;
// the file at the target stays as it was.
TEST_F(PdfExport, TheAppGoingEndsTheRunningConverter) {
    const fs::path converter_pid = dir_ / "converter.pid";
    const fs::path child_pid = dir_ / "child.pid";
    converter("wkhtmltopdf", "/usr/bin/sleep 300 & echo $! > '" + child_pid.string() + "'\necho $$ > '" +
                                 converter_pid.string() + "'\nwait");
    converter("chromium", kWriteTarget);
    testing::install_script(fakes_.dir(), "xdg-open", "exit 0");
    testing::write_text(target_, "the earlier file");
    std::optional<App> app(std::in_place);
    export_pdf(*app);
    const std::string pids[] = {testing::line_written_to(converter_pid), testing::line_written_to(child_pid)};
    ASSERT_FALSE(pids[0].empty() || pids[1].empty()) << "the converter did not start";

    // The App goes on a thread of its own, so that an end that waits for the
    // converter fails here by name.
    auto gone = std::async(std::launch::async, [&] { app.reset(); });
    EXPECT_TRUE(testing::returns_within_bound(gone)) << "the App's end waits for its converter";
    for (const std::string& pid : pids) {
        if (testing::process_ended(pid)) continue;
        ADD_FAILURE() << "process " << pid << " outlives the App";
        ::kill(std::stoi(pid), SIGKILL);  // no stray process left by the test
    }
    EXPECT_EQ(calls_of("chromium").size() + calls_of("xdg-open").size(), 0u);
    EXPECT_EQ(testing::read_text(target_), "the earlier file");
    EXPECT_EQ(files_in(dir_.path()).size(), 3u) << "the converter's file stays behind";  // and the two pid files
}

TEST(PdfExportFrames, TheWindowKeepsDrawingWhileTheConverterRuns) {
    testing::FrameHarness h;
    TempDir temp;
    ScopedEnv tmpdir("TMPDIR", temp.path().string());
    ScopedEnv path("PATH", h.sandbox().fakes().dir().string());
    const fs::path target = h.sandbox().root() / "out.pdf";
    const fs::path gate = h.sandbox().root() / "gate";
    testing::install_script(h.sandbox().fakes().dir(), "wkhtmltopdf", gated_converter(gate));
    h.sandbox().fakes().answer(target.string());
    const auto status_line_says = [&](std::string_view text) {
        return std::any_of(h.drawn().begin(), h.drawn().end(), [&](const auto& item) {
            return item.window == "##bottom_panel" && item.text.ends_with(text);
        });
    };

    h.press(key::P, testing::kCtrlShift);
    for (int k = 0; k < 5; ++k) h.frame();
    EXPECT_TRUE(status_line_says(kPdfConvertingText));

    testing::write_text(gate, "");
    for (int k = 0; k < 3000 && h.app.pdf_export; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.frame();
    }
    h.frame();
    EXPECT_FALSE(h.app.pdf_export);
    EXPECT_FALSE(status_line_says(kPdfConvertingText));
    EXPECT_EQ(fs::file_size(target), 2000u);
}

}  // namespace
}  // namespace tarrow
