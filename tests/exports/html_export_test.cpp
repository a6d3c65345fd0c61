/*
 * Drives export_html_report from the save dialog to the browser without a real desktop: fake
 * zenity and xdg-open programs stand in for the dialog, the error box and the opener. A test
 * queues the path the dialog will return, runs the export, then checks the saved file, standard
 * error and the recorded program calls. The calls pile up in one fixture object, so a test that
 * exports twice must count the boxes of both runs.
 */
#include "exports/html_export.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "exports/export_test_env.h"

namespace tarrow {
namespace {

using testing::FakePrograms;
using testing::ScopedWorkingDir;
using testing::TempDir;

class HtmlExport : public ::testing::Test {
protected:
    // The icons go into the temporary folder, which is already the working folder here because the
    // members are built before this body runs.
    HtmlExport() {
        testing::write_fake_icons(dir_.path());
        fakes_.install("zenity");
        fakes_.install("xdg-open");
        app_.config_header.name = "Studio B";
    }

    // The zenity calls of one kind ("--file-selection" or "--error").
    std::vector<std::vector<std::string>> calls_of(const std::string& program, const std::string& first = {}) const {
        std::vector<std::vector<std::string>> out;
        // An empty `first` matches the program's calls whatever their arguments. The size check
        // keeps a call without arguments from being indexed at 1.
        for (auto& call : fakes_.calls())
            if (call[0] == program && (first.empty() || (call.size() > 1 && call[1] == first))) out.push_back(call);
        return out;
    }

    // The order of declaration matters: cwd_ is built from dir_.path(), and destruction in reverse
    // order ends cwd_ while the folder still exists.
    TempDir dir_;
    ScopedWorkingDir cwd_{dir_.path()};
    FakePrograms fakes_;
    App app_;
};

TEST_F(HtmlExport, SavesTheReportAndOpensIt) {
    const auto target = dir_ / "out.html";
    // The target exists beforehand, so the checks below also show that its old text is replaced
    // from the first byte on.
    testing::write_text(target, "old content");
    fakes_.answer(target.string());
    export_html_report(app_);

    const std::string saved = testing::read_text(target);
    EXPECT_EQ(saved.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(saved.find("<strong>Configuration:</strong> Studio B"), std::string::npos);

    const auto dialogs = calls_of("zenity", "--file-selection");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                                    "--file-filter=HTML files | *.html *.htm",
                                                    "--file-filter=All files | *",
                                                    "--filename=Studio B_routing_report.html"}));
    EXPECT_EQ(calls_of("xdg-open"), (std::vector<std::vector<std::string>>{{"xdg-open", target.string()}}));
    EXPECT_TRUE(calls_of("zenity", "--error").empty());
    EXPECT_FALSE(app_.modified);
}

TEST_F(HtmlExport, CancelWritesAndOpensNothing) {
    // No answer is queued, which plays the cancelled dialog. The empty name leaves only the suffix
    // as the suggested file name.
    app_.config_header.name = "";
    ::testing::internal::CaptureStderr();
    export_html_report(app_);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const auto calls = fakes_.calls();
    // The dialog is the single recorded call, so neither the opener nor an error box ran.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].back(), "--filename=_routing_report.html");
}

TEST_F(HtmlExport, FailuresGoToStandardErrorAndAnExportErrorBox) {
    // A target in a folder that does not exist cannot be written.
    const auto unwritable = dir_ / "missing" / "out.html";
    fakes_.answer(unwritable.string());
    ::testing::internal::CaptureStderr();
    export_html_report(app_);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed to save HTML file: No such file or directory\n");
    EXPECT_TRUE(calls_of("xdg-open").empty());
    auto boxes = calls_of("zenity", "--error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][2], "--title=Export Error");
    EXPECT_EQ(boxes[0][3],
              "--text=Failed to save HTML file:\n\nNo such file or directory\n\n"
              "Please check that the file is not open in another program.");

    // The opener fails: the saved file stays.
    const auto target = dir_ / "kept.html";
    fakes_.answer(target.string());
    // Takes the place of the fake opener installed by the constructor. Its status 4 and its error
    // text both have to appear in the message.
    testing::install_script(fakes_.dir(), "xdg-open", "echo 'no handler' >&2; exit 4");
    ::testing::internal::CaptureStderr();
    export_html_report(app_);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to open report in browser: xdg-open failed with status 4: no handler\n");
    EXPECT_TRUE(std::filesystem::exists(target));
    boxes = calls_of("zenity", "--error");
    // The box of the first failure is still recorded, so the new one is at index 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1][3], "--text=Failed to open report in browser:\n\nxdg-open failed with status 4: no handler");
}

}  // namespace
}  // namespace tarrow
