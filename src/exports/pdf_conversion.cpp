#include "exports/pdf_conversion.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <system_error>

#include "app/error_report.h"
#include "model/utf8.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/open_external.h"
#include "platform/process.h"
#include "platform/utf8.h"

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

// Of a converter's standard error, a message carries at most this much of
// its start and as much of its end.
constexpr size_t kErrorPartBytes = 2000;

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The converter's standard error as text for a message; a long one (also one
// that the run kept only the first and last part of) keeps its start and its
// end, cut on character boundaries, and says how much lies between.
std::string error_excerpt(std::string_view err, uint64_t left_out) {
    if (err.size() <= 2 * kErrorPartBytes && left_out == 0) return valid_utf8(err);
    size_t head = std::min(err.size(), kErrorPartBytes);
    while (head > 0 && head < err.size() && continues_character(err[head])) --head;
    size_t tail = err.size() - std::min(err.size() - head, kErrorPartBytes);
    while (tail < err.size() && continues_character(err[tail])) ++tail;
    const uint64_t omitted = left_out + (tail - head);
    return valid_utf8(err.substr(0, head)) + "\n[\u2026 " + std::to_string(omitted) + " bytes left out \u2026]\n" +
           valid_utf8(err.substr(tail));
}

// Removes the file when it goes, unless released.
struct RemovedAtEnd {
    fs::path path;
    explicit RemovedAtEnd(fs::path file) : path(std::move(file)) {}
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
    ~RemovedAtEnd() {
        std::error_code ignored;
        if (!path.empty()) fs::remove(path, ignored);
    }
};

// How much of a PDF's end is read for its end-of-file marker.
constexpr size_t kPdfTailBytes = 1024;

// A PDF begins with its header and ends with the end-of-file marker, after
// which only line ends follow. A converter whose writes failed for want of
// room (a full disk, a size limit) may still exit with status 0, leaving a
// file cut off before the marker, which no reader opens.
bool is_whole_pdf(const fs::path& pdf) {
    const Result<FileEnds> ends = read_file_ends(pdf, 5, kPdfTailBytes);
    if (!ends) return false;
    std::string_view tail = ends->tail;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.remove_suffix(1);
    return ends->head == "%PDF-" && tail.ends_with("%%EOF");
}

enum class Stage { Wkhtmltopdf, Browser };

// A converter's arguments for the PDF it is to write.
using ConverterArguments = std::function<std::vector<std::string>(const std::string& pdf)>;

// Runs one converter; true when it wrote the PDF, which has then replaced
// the target. Otherwise `last_error` says why, and the target is as it was.
bool run_converter(Stage stage, const std::string& candidate, const ConverterArguments& arguments,
                   const PdfConversionRequest& request, const std::stop_token& stop, std::string& last_error) {
    const auto program = locate_program(candidate);
    if (!program) {
        last_error = "Failed to spawn " + candidate + ": " + program.error();
        return false;
    }
    // The converter writes a new hidden file next to the target, which
    // replaces the target only once it passed; on every other road it goes
    // and the target stays as it was.
    const Result<ReplacementFile> pdf = create_replacement_file(request.target);
    if (!pdf) {
        last_error = "Failed to spawn " + candidate + ": " + pdf.error();
        return false;
    }
    RemovedAtEnd unused{pdf->hidden};
    std::vector<std::string> argv{candidate};
    for (std::string& argument : arguments(pdf->hidden.string())) argv.push_back(std::move(argument));
    const std::optional<FileStamp> before = file_stamp(pdf->hidden);
    const auto run = run_process(argv, std::chrono::steady_clock::now() + request.time_limit, stop, pdf->hidden);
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
                     " (status " + status + "): " + error_excerpt(run->err, run->err_left_out);
        return false;
    }
    // A PDF counts when it is new, of at least 501 bytes and whole (a
    // converter that ran out of room may still exit with status 0).
    const std::optional<FileStamp> after = file_stamp(pdf->hidden);
    if (!after || after->size < kMinimumPdfBytes || after == before || !is_whole_pdf(pdf->hidden)) {
        last_error = (wk ? "Ran " : "Executed ") + candidate + " but PDF not created or too small";
        return false;
    }
    unused.path.clear();
    if (auto placed = commit_replacement_file(pdf.value()); !placed) {
        last_error = "Could not put the PDF of " + candidate + " in place of " + display_path(request.target) + ": " +
                     placed.error();
        return false;
    }
    return true;
}

}  // namespace

// Both lists begin with the converters' places under the Windows program
// folders ("ProgramFiles", "ProgramFiles(x86)"), as the program has tried
// them from its start. Here these variables are normally unset, and
// "C:\Program Files\..." is no path on this system: candidate_present
// skips such candidates without looking, and the bare names that follow,
// found on $PATH, are the converters that run. The Windows places stay so
// that the converters keep the order they always had; a variable set to an
// absolute folder makes its candidate one file in that folder (the
// backslashes are part of the file's name), tried like any other.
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

    std::string last_error = "wkhtmltopdf not found";
    for (const std::string& candidate : wkhtmltopdf_candidates()) {
        if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
        if (!candidate_present(candidate)) continue;
        const auto arguments = [&](const std::string& pdf) {
            return std::vector<std::string>{"--quiet", "--enable-local-file-access", "--print-media-type", html, pdf};
        };
        if (run_converter(Stage::Wkhtmltopdf, candidate, arguments, request, stop, last_error))
            return PdfConversionOutcome::Converted;
    }
    if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
    if (last_error.find("not found") == std::string::npos)
        report_error("wkhtmltopdf HTML\u2192PDF conversion failed: " + last_error + ". Trying headless Chromium...");

    const std::string address = browser_page_address(request.html_path);
    last_error.clear();
    for (const std::string& candidate : browser_candidates()) {
        if (!candidate_present(candidate)) continue;
        for (const char* headless : {"--headless=new", "--headless"}) {
            if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
            const auto arguments = [&](const std::string& pdf) {
                return std::vector<std::string>{headless, "--disable-gpu", "--print-to-pdf=" + pdf, address};
            };
            if (run_converter(Stage::Browser, candidate, arguments, request, stop, last_error))
                return PdfConversionOutcome::Converted;
        }
    }
    if (stop.stop_requested()) return PdfConversionOutcome::Stopped;

    report_error("Headless HTML\u2192PDF conversion failed: No working headless browser found for HTML\u2192PDF "
                 "conversion. Last error: " +
                 last_error + ". Opening HTML in browser instead for manual Print\u2192PDF.");
    // Quitting does not wait for the opener's patience.
    const Status opened = open_with_default_app(html, kOpenerPatience, stop);
    if (stop.stop_requested()) return PdfConversionOutcome::Stopped;
    if (!opened) {
        report_error("Also failed to open HTML in browser: ", opened.error());
        return PdfConversionOutcome::NotOpened;
    }
    return PdfConversionOutcome::OpenedForPrint;
}

}  // namespace tarrow
