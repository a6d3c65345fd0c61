#include "exports/pdf_export.h"

#include <system_error>

#include "app/error_report.h"
#include "exports/export_file.h"
#include "exports/fallback_pdf.h"
#include "exports/html_report.h"
#include "exports/report_buzz_status.h"
#include "model/uuid.h"
#include "platform/file_ops.h"
#include "platform/files.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kConversionJob = "PDF conversion";

// Starts the conversion as a job that the App holds until the frame takes
// its answer. The answer carries what finishing the export needs, as it is
// now; whatever ends the worker without an outcome (memory running out,
// say, or no thread to be had) gives the fallback writer its turn.
void start_conversion(App& app, PdfConversionRequest request) {
    PdfExportAnswer answer{.target = request.target,
                           .configuration_name = app.config_header.name,
                           .buzz_status = report_buzz_status(app).status};
    set_status_message(app, kPdfConvertingText);
    app.pdf_export = start_job<PdfExportAnswer>(
        kConversionJob,
        [request = std::move(request), answer](std::stop_token stop) {
            PdfExportAnswer converted = answer;
            converted.outcome = convert_html_to_pdf(request, stop);
            return converted;
        },
        [answer](const JobFailure& failure) {
            PdfExportAnswer failed = answer;
            failed.outcome = PdfConversionOutcome::NotOpened;
            failed.failure = failure.exception.value_or(failure.text());
            return failed;
        });
}

}  // namespace

Result<fs::path> write_report_temp_file(const fs::path& folder, std::string_view configuration_name,
                                        std::string_view html) {
    const fs::path path = folder / ("tarrow_report_" + file_safe_name(configuration_name) +
                                    uuid_to_string(new_uuid_v4()) + ".html");
    if (auto written = create_private_file(path, html); !written) return Error{written.error()};
    return path;
}

void export_pdf(App& app, std::chrono::steady_clock::duration converter_time_limit) {
    if (app.pdf_export) return;
    static const ExportFile kPdfFile{
        .filter = {"PDF files", {"pdf"}},
        .name_suffix = "_routing.pdf",
        .save_failure = "Failed to save PDF file:",
        .save_closing = "Please check that the file is not open in another program."};
    const auto target = choose_export_target(app, kPdfFile);
    if (!target) return;
    // A converter's PDF replaces the target as a save does: a file that a
    // save could not replace (marked read-only, say), or a folder that takes
    // no new file, is refused here, as the other exports refuse it, before
    // anything is converted or opened.
    if (auto replaceable = check_replaceable(*target); !replaceable) {
        report_save_failure(kPdfFile, replaceable.error());
        return;
    }

    auto html = build_html_report(app);
    if (!html) {
        report_error("Failed to generate HTML report: ", html.error());
        export_legacy_pdf(app, *target);
        return;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(temp_directory(), ec);
    auto temp = ec ? Result<fs::path>(Error{ec.message()}) : write_report_temp_file(folder, app.config_header.name, html.value());
    if (!temp) {
        report_error("Failed to write temp HTML (falling back to legacy PDF): ", temp.error());
        export_legacy_pdf(app, *target);
        return;
    }
    start_conversion(app, PdfConversionRequest{temp.value(), *target, converter_time_limit});
}

}  // namespace tarrow
