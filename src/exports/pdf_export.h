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
// the conversion as a job (app.pdf_export), saying so on the status line;
// does nothing while one is still running. A cancelled dialog does nothing
// at all. The frame finishes the export with the job's answer: nothing more
// once a converter wrote the PDF, a status message once the report is open
// for printing, else the fallback writer.
void export_pdf(App& app, std::chrono::steady_clock::duration converter_time_limit = kConverterTimeLimit);

// The report's temporary file: "tarrow_report_", the file-safe name, a new
// UUID and ".html" in `folder`, created for the owner only.
Result<std::filesystem::path> write_report_temp_file(const std::filesystem::path& folder,
                                                     std::string_view configuration_name, std::string_view html);

}  // namespace tarrow
