#include "exports/pdf_export.h"

#include <exception>
#include <iostream>

#include "app/frame_waker.h"
#include "exports/export_error.h"
#include "exports/html_report.h"
#include "exports/legacy_pdf.h"
#include "exports/report_buzz_status.h"
#include "model/uuid.h"
#include "platform/dialogs.h"
#include "platform/file_ops.h"
#include "platform/files.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

// The conversion as the worker runs it: whatever goes wrong on the way
// (memory running out, say) ends in an answer, the fallback writer's turn.
PdfConversionOutcome convert_or_fall_back(const PdfConversionRequest& request, std::stop_token stop) noexcept {
    try {
        return convert_html_to_pdf(request, stop);
    } catch (const std::exception& e) {
        try {
            std::cerr << "HTML\u2192PDF conversion failed: " << e.what() << "\n" << std::flush;
        } catch (...) {
        }
    } catch (...) {
    }
    return stop.stop_requested() ? PdfConversionOutcome::Stopped : PdfConversionOutcome::NotOpened;
}

void start_conversion(App& app, PdfConversionRequest request) {
    auto [sender, receiver] = make_channel<PdfConversionOutcome>();
    set_status_message(app, kPdfConvertingText);
    // Without a thread to be had, the job converts here, holding the frame
    // meanwhile. No exception leaves the worker.
    BackgroundJob worker([request, sender](std::stop_token stop) noexcept {
        const PdfConversionOutcome outcome = convert_or_fall_back(request, stop);
        try {
            sender.send(outcome);
            wake_frame();
        } catch (...) {
        }
    });
    app.pdf_export = PdfExportJob{receiver, request.target, app.config_header.name, report_buzz_status(app).status,
                                  std::move(worker)};
}

void finish(App& app, const PdfExportJob& job, PdfConversionOutcome outcome, MonotonicInstant now) {
    switch (outcome) {
        case PdfConversionOutcome::Converted: break;
        case PdfConversionOutcome::OpenedForPrint: set_status_message(app, kPdfOpenedForPrintText, now); break;
        case PdfConversionOutcome::NotOpened:
            write_legacy_pdf(job.configuration_name, job.buzz_status, job.target);
            break;
        case PdfConversionOutcome::Stopped: break;
    }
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
    const auto target = pick_file_to_save({{"PDF files", {"pdf"}}, {"All files", {"*"}}}, std::nullopt,
                                          app.config_header.name + "_routing.pdf");
    if (!target) return;
    // A converter's PDF replaces the target as a save does: a file that a
    // save could not replace (marked read-only, say), or a folder that takes
    // no new file, is refused here, as the other exports refuse it, before
    // anything is converted or opened.
    if (auto replaceable = check_replaceable(*target); !replaceable) {
        report_export_failure("Failed to save PDF file:", replaceable.error(),
                              "Please check that the file is not open in another program.");
        return;
    }

    auto html = build_html_report(app);
    if (!html) {
        std::cerr << "Failed to generate HTML report: " + html.error() + "\n" << std::flush;
        export_legacy_pdf(app, *target);
        return;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(temp_directory(), ec);
    auto temp = ec ? Result<fs::path>(Error{ec.message()}) : write_report_temp_file(folder, app.config_header.name, html.value());
    if (!temp) {
        std::cerr << "Failed to write temp HTML (falling back to legacy PDF): " + temp.error() + "\n" << std::flush;
        export_legacy_pdf(app, *target);
        return;
    }
    start_conversion(app, PdfConversionRequest{temp.value(), *target, converter_time_limit});
}

void poll_pdf_export(App& app, MonotonicInstant now) {
    if (!app.pdf_export) return;
    const std::optional<PdfConversionOutcome> outcome = app.pdf_export->outcome.try_recv();
    if (!outcome) {
        // Another message may have taken the line meanwhile; ours returns
        // once that one has expired.
        if (!app.status_message) set_status_message(app, kPdfConvertingText, now);
        return;
    }
    PdfExportJob job = std::move(*app.pdf_export);
    app.pdf_export.reset();
    if (app.status_message == kPdfConvertingText) {
        app.status_message.reset();
        app.status_expires_at.reset();
    }
    finish(app, job, *outcome, now);
}

}  // namespace tarrow
