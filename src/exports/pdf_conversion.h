#pragma once
// HTML to PDF through external converters: wkhtmltopdf first, then the
// Chromium-family browsers in headless mode, then the default browser for a
// manual Print. Runs off the UI thread: it takes copies and touches no App.

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/pdf_export_job.h"

namespace tarrow {

// Each converter run may take this long before it is stopped.
inline constexpr std::chrono::steady_clock::duration kConverterTimeLimit = std::chrono::minutes(2);

struct PdfConversionRequest {
    std::filesystem::path html_path;  // the report, an absolute path
    std::filesystem::path target;     // the PDF to write
    std::chrono::steady_clock::duration time_limit = kConverterTimeLimit;
};

// What a conversion ended in: PdfConversionOutcome, with the job that waits
// for it (app/pdf_export_job.h).

// The converters in the order they are tried: first under the Windows
// program folders (from $ProgramFiles and $ProgramFiles(x86), read at each
// call, else "C:\Program Files" and "C:\Program Files (x86)"), then bare
// names. A candidate holding a path separator names one file, tried only
// when it is an absolute path that exists (the Windows places never are on
// this system, so they are skipped); a bare name is looked up on $PATH.
std::vector<std::string> wkhtmltopdf_candidates();
std::vector<std::string> browser_candidates();

// "file://" and the path, with '%', '#' and '?' encoded so that they stay
// part of the path; blanks stay as they are.
std::string browser_page_address(const std::filesystem::path& html_path);

// The configuration name as part of a file name: characters that a file
// name cannot hold on any system become '_', and the result is cut to at
// most 100 bytes on a character boundary.
std::string file_safe_name(std::string_view name);

// Tries the converters until one exits successfully having written a whole
// PDF (from its header to its end-of-file marker) of at least 501 bytes in
// its run; failing that, opens the report in the default browser. Each
// converter writes a new hidden file next to the target (platform/files.h:
// create_replacement_file), which replaces the target only once it passed;
// on every other road the target stays as it was and the hidden file goes.
// Progress and failures go to standard error, a long standard error of a
// converter cut to its start and its end. A stop request ends the converter
// that runs (with what it started in its process group), or the wait for the
// browser's opener, and the conversion at once.
PdfConversionOutcome convert_html_to_pdf(const PdfConversionRequest& request, std::stop_token stop = {});

}  // namespace tarrow
