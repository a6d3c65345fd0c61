#include "exports/pdf_conversion.h"

#include <gtest/gtest.h>


#include "app/app.h"
#include "export_test_env.h"
#include "exports/html_report.h"
#include "pdf_tools.h"
#include "model/utf8.h"
#include "platform/process.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::FakePrograms;
using testing::ScopedEnv;
using testing::ScopedWorkingDir;
using testing::TempDir;
using Calls = std::vector<std::vector<std::string>>;

// The shell lines of a fake converter: `out` is the PDF it was asked for
// (Chromium's --print-to-pdf=, else wkhtmltopdf's last argument).
const std::string kFindTarget =
    "out=''; last=''\n"
    "for a in \"$@\"; do case \"$a\" in --print-to-pdf=*) out=\"${a#--print-to-pdf=}\";; esac; last=\"$a\"; done\n"
    "[ -n \"$out\" ] || out=\"$last\"\n";

std::string writes(int bytes, int status = 0) {
    return kFindTarget + "/usr/bin/head -c " + std::to_string(bytes) + " /dev/zero > \"$out\"\nexit " +
           std::to_string(status);
}

TEST(PdfConverterCandidates, ProgramFoldersComeFromTheEnvironment) {
    const std::string invalid = "\xff\xfe";
    const struct {
        std::optional<std::string> first;
        std::optional<std::string> second;
        std::string first_folder;
        std::string second_folder;
    } cases[] = {
        {std::nullopt, std::nullopt, "C:\\Program Files", "C:\\Program Files (x86)"},
        {"D:\\Apps", "", "D:\\Apps", ""},
        {invalid, "/opt/x86", "C:\\Program Files", "/opt/x86"},
    };
    for (const auto& c : cases) {
        ScopedEnv first("ProgramFiles", c.first);
        ScopedEnv second("ProgramFiles(x86)", c.second);
        EXPECT_EQ(wkhtmltopdf_candidates(),
                  (std::vector<std::string>{c.first_folder + "\\wkhtmltopdf\\bin\\wkhtmltopdf.exe",
                                            c.second_folder + "\\wkhtmltopdf\\bin\\wkhtmltopdf.exe", "wkhtmltopdf"}));
        EXPECT_EQ(browser_candidates(),
                  (std::vector<std::string>{c.first_folder + "\\Google\\Chrome\\Application\\chrome.exe",
                                            c.second_folder + "\\Google\\Chrome\\Application\\chrome.exe",
                                            c.first_folder + "\\Microsoft\\Edge\\Application\\msedge.exe",
                                            c.second_folder + "\\Microsoft\\Edge\\Application\\msedge.exe",
                                            "google-chrome", "chrome", "chromium", "chromium-browser", "msedge",
                                            "microsoft-edge", "brave", "brave-browser"}));
    }
}

TEST(PdfConverterCandidates, PageAddressKeepsSpecialCharactersInThePath) {
    EXPECT_EQ(browser_page_address("/tmp/my dir/a%20b#c?d.html"), "file:///tmp/my dir/a%2520b%23c%3Fd.html");
    EXPECT_EQ(browser_page_address("/tmp/tarrow_report_x.html"), "file:///tmp/tarrow_report_x.html");
}

TEST(PdfTempFileName, UnsafeCharactersBecomeUnderscoresAndLengthIsBounded) {
    const struct {
        std::string name;
        std::string safe;
    } cases[] = {
        {"", ""},
        {"Studio B \xc3\xa9", "Studio B \xc3\xa9"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\x01\x7f", "tab_here__"},
        {"..\\..\\etc", ".._.._etc"},
        {std::string(120, 'x'), std::string(100, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(file_safe_name(c.name), c.safe) << c.name;

    // Cut on a character boundary: 99 ASCII bytes, then a two-byte letter.
    const std::string cut = file_safe_name(std::string(99, 'x') + "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(cut, std::string(99, 'x'));
    EXPECT_TRUE(is_valid_utf8(file_safe_name(std::string(60, 'y') + std::string(30, ' ') + "\xe2\x82\xac\xe2\x82\xac")));
}

// Converters and the opener are fakes in a folder that is the whole of
// $PATH, so no real converter on this machine is ever reached.
class PdfConversion : public ::testing::Test {
protected:
    PdfConversion() {
        testing::write_text(html_, "<html></html>");
        request_.html_path = html_;
        request_.target = target_;
    }

    void converter(const std::string& name, const std::string& body) { testing::install_script(fakes_.dir(), name, body); }
    void opener(int status) { converter("xdg-open", "exit " + std::to_string(status)); }

    PdfConversionOutcome convert() {
        ::testing::internal::CaptureStderr();
        const PdfConversionOutcome outcome = convert_html_to_pdf(request_);
        stderr_ = ::testing::internal::GetCapturedStderr();
        return outcome;
    }

    std::vector<std::string> wk_call(const std::string& program) const {
        return {program, "--quiet", "--enable-local-file-access", "--print-media-type", html_.string(),
                target_.string()};
    }
    std::vector<std::string> browser_call(const std::string& program, const std::string& headless) const {
        return {program, headless, "--disable-gpu", "--print-to-pdf=" + target_.string(), "file://" + html_.string()};
    }

    TempDir dir_;
    FakePrograms fakes_{false};
    ScopedEnv program_files_{"ProgramFiles", std::nullopt};
    ScopedEnv program_files_x86_{"ProgramFiles(x86)", std::nullopt};
    fs::path html_ = dir_ / "report.html";
    fs::path target_ = dir_ / "out.pdf";
    PdfConversionRequest request_;
    std::string stderr_;
};

TEST_F(PdfConversion, ConvertersRunInOrderWithTheirArguments) {
    // A program folder that exists here, holding the full-path candidate.
    ScopedEnv x86("ProgramFiles(x86)", (dir_ / "pf").string());
    converter("pf\\wkhtmltopdf\\bin\\wkhtmltopdf.exe", "exit 3");
    fs::rename(fakes_.dir() / "pf\\wkhtmltopdf\\bin\\wkhtmltopdf.exe", dir_ / "pf\\wkhtmltopdf\\bin\\wkhtmltopdf.exe");
    converter("wkhtmltopdf", "echo 'no display' >&2; exit 1");
    converter("chromium", kFindTarget + "[ \"$1\" = --headless ] || exit 2\n" + writes(501));

    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_EQ(fakes_.calls(), (Calls{wk_call("pf\\wkhtmltopdf\\bin\\wkhtmltopdf.exe"), wk_call("wkhtmltopdf"),
                                     browser_call("chromium", "--headless=new"),
                                     browser_call("chromium", "--headless")}));
    EXPECT_EQ(stderr_,
              "wkhtmltopdf HTML\u2192PDF conversion failed: wkhtmltopdf wkhtmltopdf failed (status Some(1)): no "
              "display\n. Trying headless Chromium...\n");
    EXPECT_EQ(fs::file_size(target_), 501u);
}

TEST_F(PdfConversion, APdfOfFiveHundredBytesIsNotEnough) {
    converter("wkhtmltopdf", writes(500));
    converter("google-chrome", writes(501));
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_EQ(fakes_.calls(), (Calls{wk_call("wkhtmltopdf"), browser_call("google-chrome", "--headless=new")}));
    EXPECT_NE(stderr_.find("Ran wkhtmltopdf but PDF not created or too small. Trying"), std::string::npos);
}

TEST_F(PdfConversion, OnlyAPdfThatTheSuccessfulRunWroteCounts) {
    // A stale PDF from an earlier export, then one left by a failing run:
    // both are gone before the next run, which writes nothing.
    testing::write_text(target_, std::string(4000, 'p'));
    converter("wkhtmltopdf", writes(600, 1));
    converter("chromium", "exit 0");
    opener(0);
    EXPECT_EQ(convert(), PdfConversionOutcome::OpenedForPrint);
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_EQ(fakes_.calls().back(), (std::vector<std::string>{"xdg-open", html_.string()}));

    // A target that cannot be removed (a link to a stale PDF) counts only
    // once a run has written through it.
    const fs::path stale = dir_ / "stale.pdf";
    testing::write_text(stale, std::string(4000, 'p'));
    fs::create_symlink(stale, target_);
    fs::remove(fakes_.dir() / "wkhtmltopdf");
    EXPECT_EQ(convert(), PdfConversionOutcome::OpenedForPrint);
    EXPECT_EQ(testing::read_text(stale), std::string(4000, 'p'));
    converter("chromium", writes(2000));
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_EQ(fs::file_size(stale), 2000u);
}

TEST_F(PdfConversion, AHangingConverterIsStoppedAndTheNextOneRuns) {
    TempDir pids;
    converter("wkhtmltopdf", "/usr/bin/sleep 300 & echo $! > '" + (pids / "pid").string() + "'; wait");
    converter("chromium", writes(2000));
    // Long enough for the converter to have started its child on a busy machine.
    request_.time_limit = std::chrono::seconds(3);
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_EQ(stderr_,
              "wkhtmltopdf HTML\u2192PDF conversion failed: wkhtmltopdf wkhtmltopdf did not finish within 3 s and was "
              "stopped. Trying headless Chromium...\n");
    std::string pid = testing::read_text(pids / "pid");
    ASSERT_FALSE(pid.empty()) << "the converter did not start its child";
    pid.pop_back();
    // The group was sent SIGKILL; the kernel ends the child soon after, not
    // necessarily before the call returned.
    EXPECT_TRUE(testing::process_ended(pid)) << "the converter's child still runs";
}

TEST_F(PdfConversion, WithNothingInstalledTheBrowserOpensOrTheFallbackIsDue) {
    opener(0);
    EXPECT_EQ(convert(), PdfConversionOutcome::OpenedForPrint);
    // "not found" from wkhtmltopdf is no news; the browser stage's last
    // error is the last browser name's.
    EXPECT_EQ(stderr_,
              "Headless HTML\u2192PDF conversion failed: No working headless browser found for HTML\u2192PDF "
              "conversion. Last error: Failed to spawn brave-browser: program not found: brave-browser. Opening HTML "
              "in browser instead for manual Print\u2192PDF.\n");

    opener(1);
    EXPECT_EQ(convert(), PdfConversionOutcome::NotOpened);
    EXPECT_NE(stderr_.find("\nAlso failed to open HTML in browser: xdg-open failed with status 1\n"), std::string::npos);
}

// The real converters of this machine on the report of a small facility.
class RealConverters : public ::testing::Test {
protected:
    RealConverters() {
        App app;
        app.config_header.name = "Real";
        app.madi_channels = {{1, 1, "L", false, "Kick"}};
        SdiChannel channel;
        channel.name = "Cam 1";
        channel.assignments = {SdiAssignment{"CH1", AudioSource{app.madi_channels[0]}}};
        app.sdi_channels = {channel};
        ScopedWorkingDir source_dir(TARROW_SOURCE_DIR);
        testing::write_text(html_, build_html_report(app).value());
        request_.html_path = html_;
        request_.target = target_;
    }

    void expect_a4_pdf() {
        const std::string info = testing::pdf_info(target_);
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find(" pts (A4)\n"), std::string::npos) << info;
    }

    TempDir dir_;
    fs::path html_ = dir_ / "my report #1.html";
    fs::path target_ = dir_ / "out.pdf";
    PdfConversionRequest request_;
};

TEST_F(RealConverters, Wkhtmltopdf) {
    ASSERT_TRUE(fs::exists("/usr/bin/wkhtmltopdf")) << "scripts/install-deps installs wkhtmltopdf";
    ScopedEnv path("PATH", "/usr/bin:/bin");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(convert_html_to_pdf(request_), PdfConversionOutcome::Converted);
    ::testing::internal::GetCapturedStderr();
    expect_a4_pdf();
}

TEST_F(RealConverters, HeadlessChromium) {
    ASSERT_TRUE(fs::exists("/usr/bin/chromium")) << "scripts/install-deps installs chromium";
    // The program never passes --no-sandbox; Chromium wants it when run as
    // root, so a wrapper adds it, with the switches that keep Chromium off
    // the network and out of the user's profile. Nothing else is on $PATH,
    // so wkhtmltopdf is not found and Chromium's turn comes.
    TempDir bin;
    testing::write_text(bin / "chromium",
                        "#!/bin/sh\n"
                        "export PATH=/usr/bin:/bin\n"
                        "profile=$(mktemp -d)\n"
                        "sandbox=''; [ \"$(id -u)\" = 0 ] && sandbox=--no-sandbox\n"
                        "/usr/bin/chromium $sandbox --user-data-dir=\"$profile\" --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync "
                        "--disable-default-apps --disable-extensions --disable-domain-reliability "
                        "--disable-client-side-phishing-detection --no-pings --disable-breakpad "
                        "--host-resolver-rules='MAP * ~NOTFOUND' \"$@\"\n"
                        "status=$?\n"
                        "rm -rf \"$profile\"\n"
                        "exit $status\n");
    ::chmod((bin / "chromium").c_str(), 0755);
    ScopedEnv path("PATH", bin.path().string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(convert_html_to_pdf(request_), PdfConversionOutcome::Converted);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("wkhtmltopdf"), std::string::npos) << err;
    expect_a4_pdf();
}

}  // namespace
}  // namespace tarrow
