#include "exports/pdf_conversion.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "model/utf8.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/open_external.h"
#include "platform/process.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

// Smaller files are error pages or empty documents, not a report.
constexpr uint64_t kMinimumPdfBytes = 501;
constexpr size_t kMaxSafeNameBytes = 100;

std::string program_folder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value == nullptr || !is_valid_utf8(value)) return fallback;
    return value;
}

bool holds_separator(std::string_view candidate) { return candidate.find_first_of("/\\") != std::string_view::npos; }

// A full path is tried only when it exists; a bare name always (the search
// of $PATH tells when it is missing).
bool candidate_present(const std::string& candidate) {
    if (!holds_separator(candidate)) return true;
    return candidate.front() == '/' && path_reachable(candidate);
}

enum class Stage { Wkhtmltopdf, Browser };

// Runs one converter; true when it wrote the PDF. Otherwise `last_error`
// says why.
bool run_converter(Stage stage, const std::string& candidate, const std::vector<std::string>& arguments,
                   const PdfConversionRequest& request, const std::stop_token& stop, std::string& last_error) {
    std::vector<std::string> argv{candidate};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A file at the target (from an earlier export, or left by a run that
    // failed) goes first; one that cannot go (a link, say) is stamped, so
    // that only a PDF that this run wrote counts.
    remove_regular_file(request.target);
    const std::optional<FileStamp> before = file_stamp(request.target);
    const auto run = run_process(argv, std::chrono::steady_clock::now() + request.time_limit, stop);
    const bool wk = stage == Stage::Wkhtmltopdf;
    if (!run) {
        last_error = "Failed to spawn " + candidate + ": " + run.error();
        return false;
    }
    if (run->stopped) {
        last_error = candidate + " was stopped";
        return false;
    }
    if (run->timed_out) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(request.time_limit).count();
        last_error = (wk ? "wkhtmltopdf " : "Headless run of ") + candidate + " did not finish within " +
                     std::to_string(seconds) + " s and was stopped";
        return false;
    }
    if (run->exit_code != 0) {
        const std::string status = run->exit_code < 0 ? "None" : "Some(" + std::to_string(run->exit_code) + ")";
        last_error = (wk ? "wkhtmltopdf " + candidate + " failed" : "Headless run failed for " + candidate) +
                     " (status " + status + "): " + valid_utf8(run->err);
        return false;
    }
    const std::optional<FileStamp> after = file_stamp(request.target);
    if (after && after->size >= kMinimumPdfBytes && after != before) return true;
    last_error = (wk ? "Ran " : "Executed ") + candidate + " but PDF not created or too small";
    return false;
}

}  // namespace

std::vector<std::string> wkhtmltopdf_candidates() {
    const std::string suffix = "\\wkhtmltopdf\\bin\\wkhtmltopdf.exe";
    return {program_folder("ProgramFiles", "C:\\Program Files") + suffix,
            program_folder("ProgramFiles(x86)", "C:\\Program Files (x86)") + suffix, "wkhtmltopdf"};
}

std::vector<std::string> browser_candidates() {
    const std::string first = program_folder("ProgramFiles", "C:\\Program Files");
    const std::string second = program_folder("ProgramFiles(x86)", "C:\\Program Files (x86)");
    const std::string chrome = "\\Google\\Chrome\\Application\\chrome.exe";
    const std::string edge = "\\Microsoft\\Edge\\Application\\msedge.exe";
    return {first + chrome, second + chrome, first + edge,  second + edge,   "google-chrome", "chrome",
            "chromium",     "chromium-browser", "msedge", "microsoft-edge", "brave",         "brave-browser"};
}

std::string browser_page_address(const fs::path& html_path) {
    std::string address = "file://";
    for (const char c : html_path.native()) {
        switch (c) {
            case '%': address += "%25"; break;
            case '#': address += "%23"; break;
            case '?': address += "%3F"; break;
            default: address += c;
        }
    }
    return address;
}

std::string file_safe_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = byte < 0x20 || byte == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        out += unsafe ? '_' : c;
    }
    if (out.size() > kMaxSafeNameBytes) {
        size_t cut = kMaxSafeNameBytes;
        // Back to the first byte of the character that would be split.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

PdfConversionOutcome convert_html_to_pdf(const PdfConversionRequest& request, std::stop_token stop) {
    const std::string html = request.html_path.string();
    const std::string target = request.target.string();

    std::string last_error = "wkhtmltopdf not found";
    for (const std::string& candidate : wkhtmltopdf_candidates()) {
        if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
        if (!candidate_present(candidate)) continue;
        if (run_converter(Stage::Wkhtmltopdf, candidate,
                          {"--quiet", "--enable-local-file-access", "--print-media-type", html, target}, request,
                          stop, last_error))
            return PdfConversionOutcome::Converted;
    }
    if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
    if (last_error.find("not found") == std::string::npos)
        std::cerr << "wkhtmltopdf HTML\u2192PDF conversion failed: " + last_error + ". Trying headless Chromium...\n"
                  << std::flush;

    const std::string address = browser_page_address(request.html_path);
    last_error.clear();
    for (const std::string& candidate : browser_candidates()) {
        if (!candidate_present(candidate)) continue;
        for (const char* headless : {"--headless=new", "--headless"}) {
            if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
            if (run_converter(Stage::Browser, candidate, {headless, "--disable-gpu", "--print-to-pdf=" + target, address},
                              request, stop, last_error))
                return PdfConversionOutcome::Converted;
        }
    }
    if (stop.stop_requested()) return PdfConversionOutcome::Stopped;

    std::cerr << "Headless HTML\u2192PDF conversion failed: No working headless browser found for HTML\u2192PDF "
                 "conversion. Last error: " +
                     last_error + ". Opening HTML in browser instead for manual Print\u2192PDF.\n"
              << std::flush;
    if (auto opened = open_with_default_app(html); !opened) {
        std::cerr << "Also failed to open HTML in browser: " + opened.error() + "\n" << std::flush;
        return PdfConversionOutcome::NotOpened;
    }
    return PdfConversionOutcome::OpenedForPrint;
}

}  // namespace tarrow
