#include "exports/pdf_conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>
#include <regex>
#include <set>
#include <stop_token>

#include "app/app.h"
#include "exports/export_test_env.h"
#include "exports/html_report.h"
#include "exports/pdf_tools.h"
#include "model/utf8.h"
#include "platform/files.h"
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

// A converter that writes a whole PDF of `bytes` bytes and exits `status`.
std::string writes(size_t bytes, int status = 0) {
    return kFindTarget + testing::write_whole_pdf("\"$out\"", bytes) + "exit " + std::to_string(status);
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

    PdfConversionOutcome convert(std::stop_token stop = {}) {
        ::testing::internal::CaptureStderr();
        const PdfConversionOutcome outcome = convert_html_to_pdf(request_, stop);
        stderr_ = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(hidden_files(), std::vector<std::string>{}) << "a converter's file stays behind";
        return outcome;
    }

    // The hidden files in the target's folder.
    std::vector<std::string> hidden_files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".tarrow-")) names.push_back(name);
        }
        return names;
    }

    // The converters' calls, each one's PDF (a new hidden file next to the
    // target, of its own) written as "<pdf>".
    Calls calls_with_pdf_named() const {
        const std::regex hidden_pdf("(--print-to-pdf=)?" + dir_.path().string() + "/\\.tarrow-[0-9a-f]{8}\\.tmp");
        std::set<std::string> pdfs;
        Calls calls = fakes_.calls();
        for (auto& call : calls) {
            for (std::string& argument : call) {
                std::smatch match;
                if (!std::regex_match(argument, match, hidden_pdf)) continue;
                EXPECT_TRUE(pdfs.insert(argument).second) << "two calls share " << argument;
                argument = match[1].str() + "<pdf>";
            }
        }
        return calls;
    }

    std::vector<std::string> wk_call(const std::string& program) const {
        return {program, "--quiet", "--enable-local-file-access", "--print-media-type", html_.string(), "<pdf>"};
    }
    std::vector<std::string> browser_call(const std::string& program, const std::string& headless) const {
        return {program, headless, "--disable-gpu", "--print-to-pdf=<pdf>", "file://" + html_.string()};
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
    EXPECT_EQ(calls_with_pdf_named(), (Calls{wk_call("pf\\wkhtmltopdf\\bin\\wkhtmltopdf.exe"), wk_call("wkhtmltopdf"),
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
    EXPECT_EQ(calls_with_pdf_named(), (Calls{wk_call("wkhtmltopdf"), browser_call("google-chrome", "--headless=new")}));
    EXPECT_NE(stderr_.find("Ran wkhtmltopdf but PDF not created or too small. Trying"), std::string::npos);
}

// A converter whose writes failed for want of room (a full disk) may still
// exit with status 0, leaving a PDF cut off before its end-of-file marker,
// which no reader opens: that run failed like any other, and the earlier
// file stays as it was. Only line ends may follow the marker.
TEST_F(PdfConversion, OnlyAWholePdfCounts) {
    const std::string body(1000, 'x');
    const struct {
        const char* what;
        std::string pdf;
        bool whole;
    } cases[] = {
        {"marker and a line end", "%PDF-1.7\n" + body + "\n%%EOF\n", true},
        {"marker alone", "%PDF-1.4\n" + body + "%%EOF", true},
        {"marker and line ends", "%PDF-1.4\n" + body + "%%EOF\r\n\n\r\n", true},
        {"cut off", "%PDF-1.4\n" + body, false},
        {"cut off after an earlier marker", "%PDF-1.4\n" + body + "%%EOF\n" + body, false},
        {"more than line ends after the marker", "%PDF-1.4\n" + body + "%%EOF \n", false},
        {"no header", body + "%%EOF\n", false},
        {"the header's start only", "%PDF" + body + "%%EOF\n", false},
    };
    TempDir made;
    const fs::path pdf = made / "made.pdf";
    const std::string copy = kFindTarget + "/usr/bin/cat '" + pdf.string() + "' > \"$out\"";
    // The browser that is tried last, so that its error is the last one.
    converter("wkhtmltopdf", copy);
    converter("brave-browser", copy);
    opener(0);
    const std::string earlier = testing::whole_pdf(3000);
    for (const auto& c : cases) {
        testing::write_text(pdf, c.pdf);
        testing::write_text(target_, earlier);
        if (c.whole) {
            EXPECT_EQ(convert(), PdfConversionOutcome::Converted) << c.what;
            EXPECT_EQ(testing::read_text(target_), c.pdf) << c.what;
            continue;
        }
        EXPECT_EQ(convert(), PdfConversionOutcome::OpenedForPrint) << c.what;
        EXPECT_EQ(testing::read_text(target_), earlier) << c.what;
        EXPECT_EQ(stderr_,
                  "wkhtmltopdf HTML\u2192PDF conversion failed: Ran wkhtmltopdf but PDF not created or too small. "
                  "Trying headless Chromium...\nHeadless HTML\u2192PDF conversion failed: No working headless browser "
                  "found for HTML\u2192PDF conversion. Last error: Executed brave-browser but PDF not created or too "
                  "small. Opening HTML in browser instead for manual Print\u2192PDF.\n")
            << c.what;
    }
}

// A PDF at the target (from an earlier export, or the file the user chose
// to overwrite) is replaced only by one that a converter wrote in a run that
// passed; on every other road it stays as it was.
TEST_F(PdfConversion, TheTargetStaysAsItWasUnlessAConverterSucceeds) {
    const std::string earlier(4000, 'p');
    const struct {
        const char* road;
        std::string wkhtmltopdf;  // empty: not installed
        std::string chromium;
        int opener_status;
        PdfConversionOutcome outcome;
    } roads[] = {
        {"nothing installed", "", "", 0, PdfConversionOutcome::OpenedForPrint},
        {"nothing installed, no browser", "", "", 1, PdfConversionOutcome::NotOpened},
        {"failing converters that wrote", writes(600, 1), writes(4000, 2), 0, PdfConversionOutcome::OpenedForPrint},
        {"too little or nothing written", writes(500), "exit 0", 0, PdfConversionOutcome::OpenedForPrint},
    };
    for (const auto& road : roads) {
        for (const char* name : {"wkhtmltopdf", "chromium"}) fs::remove(fakes_.dir() / name);
        if (!road.wkhtmltopdf.empty()) converter("wkhtmltopdf", road.wkhtmltopdf);
        if (!road.chromium.empty()) converter("chromium", road.chromium);
        opener(road.opener_status);
        testing::write_text(target_, earlier);
        EXPECT_EQ(convert(), road.outcome) << road.road;
        EXPECT_EQ(testing::read_text(target_), earlier) << road.road;
    }
}

// The PDF that passed takes the target's place as a save does: with the
// target's mode, and through a link, which stays a link.
TEST_F(PdfConversion, APdfThatPassedReplacesTheTargetWithItsModeAndThroughALink) {
    converter("wkhtmltopdf", writes(2000));
    testing::write_text(target_, "earlier");
    ::chmod(target_.c_str(), 0640);
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_EQ(testing::read_text(target_), testing::whole_pdf(2000));
    struct stat st {};
    ASSERT_EQ(::stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    fs::remove(target_);
    const fs::path linked = dir_ / "linked.pdf";
    testing::write_text(linked, "earlier");
    fs::create_symlink(linked, target_);
    converter("wkhtmltopdf", writes(3000));
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_EQ(fs::file_size(linked), 3000u);
}

// Quitting during a conversion (the App going asks its job to stop) ends
// the converter or the wait for the opener at once; the target stays as it
// was and the converter's file goes.
TEST_F(PdfConversion, AStopEndsTheConversionAndLeavesTheTargetAsItWas) {
    TempDir pids;
    const fs::path pid_file = pids / "pid";
    const std::string hang = "echo $$ > '" + pid_file.string() + "'\nexec /usr/bin/sleep 300";
    const struct {
        const char* where;
        std::string wkhtmltopdf;  // empty: not installed
        std::string opener;
    } stops[] = {
        {"while a converter writes", kFindTarget + testing::write_whole_pdf("\"$out\"", 2000) + hang, "exit 0"},
        {"while the opener runs", "", hang},
    };
    for (const auto& stop_point : stops) {
        fs::remove(pid_file);
        fs::remove(fakes_.dir() / "wkhtmltopdf");
        if (!stop_point.wkhtmltopdf.empty()) converter("wkhtmltopdf", stop_point.wkhtmltopdf);
        converter("xdg-open", stop_point.opener);
        testing::write_text(target_, "earlier");
        std::stop_source stop;
        auto conversion = std::async(std::launch::async, [&] { return convert(stop.get_token()); });
        const std::string pid = testing::line_written_to(pid_file);
        stop.request_stop();
        const bool ended =
            testing::eventually([&] { return conversion.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        testing::kill_if_running(pid);
        ASSERT_FALSE(pid.empty()) << stop_point.where << ": nothing started";
        ASSERT_TRUE(ended) << stop_point.where << ": the stop did not end the conversion";
        EXPECT_EQ(conversion.get(), PdfConversionOutcome::Stopped) << stop_point.where;
        EXPECT_EQ(testing::read_text(target_), "earlier") << stop_point.where;
    }
}

// A converter that fills its standard error leaves a bounded line: its
// start and its end.
TEST_F(PdfConversion, ALongErrorOutputIsCutToItsStartAndItsEnd) {
    converter("wkhtmltopdf", "printf 'first line\\n' >&2\n"
                             "/usr/bin/head -c 67108864 /dev/zero | /usr/bin/tr '\\0' e >&2\n"
                             "printf '\\nlast line' >&2\nexit 1");
    converter("chromium", writes(2000));
    EXPECT_EQ(convert(), PdfConversionOutcome::Converted);
    const std::string start = "wkhtmltopdf HTML\u2192PDF conversion failed: wkhtmltopdf wkhtmltopdf failed (status "
                              "Some(1)): first line\neeee";
    const std::string end = "eeee\nlast line. Trying headless Chromium...\n";
    EXPECT_TRUE(stderr_.starts_with(start)) << stderr_.substr(0, 200);
    EXPECT_TRUE(stderr_.ends_with(end)) << stderr_.substr(stderr_.size() - std::min<size_t>(stderr_.size(), 200));
    EXPECT_LT(stderr_.size(), 8192u);
    EXPECT_NE(stderr_.find("\n[\u2026 " + std::to_string((uint64_t{64} << 20) + 11 + 10 - 4000) +
                           " bytes left out \u2026]\n"),
              std::string::npos)
        << stderr_.substr(0, 300);
}

TEST_F(PdfConversion, AHangingConverterIsStoppedAndTheNextOneRuns) {
    TempDir pids;
    const fs::path pid_file = pids / "pid";
    converter("wkhtmltopdf", "/usr/bin/sleep 300 & echo $! > '" + pid_file.string() + "'; wait");
    converter("chromium", writes(2000));
    // A limit that the converter must not meet before it started its child:
    // from a second, doubled for each conversion in which it did not get
    // that far, so that a busy machine only makes the test take longer.
    for (std::chrono::seconds limit(1);; limit *= 2) {
        fs::remove(pid_file);
        request_.time_limit = limit;
        const auto outcome = testing::run_within_bound([&] { return convert(); }, limit);
        ASSERT_TRUE(outcome) << "the converter outlived its time limit by a minute";
        EXPECT_EQ(*outcome, PdfConversionOutcome::Converted);
        EXPECT_EQ(stderr_, "wkhtmltopdf HTML\u2192PDF conversion failed: wkhtmltopdf wkhtmltopdf did not finish within " +
                               std::to_string(limit.count()) + " s and was stopped. Trying headless Chromium...\n");
        if (!testing::read_text(pid_file).empty() || limit >= std::chrono::seconds(64)) break;
    }
    const std::string pid = testing::line_written_to(pid_file);
    ASSERT_FALSE(pid.empty()) << "the converter did not start its child";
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

// Out of room part-way (a size limit stands in for a full disk), wkhtmltopdf
// leaves a cut-off PDF. Ignoring the limit's signal it still exits with
// status 0; at the signal's default action, which it starts with whatever
// the program ignores, the signal ends it. Either way the run failed and the
// earlier file stays as it was.
TEST_F(RealConverters, WkhtmltopdfOutOfRoomLeavesTheEarlierFile) {
    ASSERT_TRUE(fs::exists("/usr/bin/wkhtmltopdf")) << "scripts/install-deps installs wkhtmltopdf";
    ignore_file_size_signal();  // as the program does for itself
    const struct {
        const char* how;
        std::string trap;
        std::string failure;
    } cases[] = {
        {"ignoring the signal", "trap '' XFSZ\n", "Ran wkhtmltopdf but PDF not created or too small. Trying"},
        {"at the signal's default", "", "wkhtmltopdf wkhtmltopdf failed (status None): "},
    };
    for (const auto& c : cases) {
        TempDir bin;
        testing::write_text(bin / "wkhtmltopdf", "#!/bin/sh\n" + c.trap + "ulimit -f 8\nexec /usr/bin/wkhtmltopdf \"$@\"\n");
        testing::write_text(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
        for (const char* name : {"wkhtmltopdf", "xdg-open"}) ::chmod((bin / name).c_str(), 0755);
        ScopedEnv path("PATH", bin.path().string());
        const std::string earlier = testing::whole_pdf(3000);
        testing::write_text(target_, earlier);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(convert_html_to_pdf(request_), PdfConversionOutcome::OpenedForPrint) << c.how;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.failure), std::string::npos) << c.how << ": " << err;
        EXPECT_EQ(testing::read_text(target_), earlier) << c.how;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 2) << c.how << ": a hidden file is left";
    }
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
