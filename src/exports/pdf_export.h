#pragma once
// File > "Export to PDF": the HTML report written to a temporary file and
// converted by external programs on a worker thread while the window keeps
// drawing; the fallback writer steps in when that road cannot go on.

#include <chrono>
#include <filesystem>
#include <string_view>

#include "app/app.h"
#include "exports/pdf_conversion.h"
#include "model/result.h"

namespace tarrow {

inline constexpr const char* kPdfConvertingText = "Converting the report to PDF\u2026";
inline constexpr const char* kPdfOpenedForPrintText = "Opened HTML report in browser \u2014 use Print \u2192 Save as PDF.";

// Asks for the target, writes the report to the temporary folder and starts
// the conversion; does nothing while one is still running. A cancelled
// dialog does nothing at all.
void export_pdf(App& app, std::chrono::steady_clock::duration converter_time_limit = kConverterTimeLimit);

// Per frame: keeps the status line saying that a conversion runs, and once
// it has ended finishes the export (status message or fallback writer).
void poll_pdf_export(App& app, MonotonicInstant now);

// The report's temporary file: "tarrow_report_", the file-safe name, a new
// UUID and ".html" in `folder`, created for the owner only.
Result<std::filesystem::path> write_report_temp_file(const std::filesystem::path& folder,
                                                     std::string_view configuration_name, std::string_view html);

}  // namespace tarrow
