/*
 * Takes finished background work into the App without waiting for work still running.
 * apply_job_answers looks at the three job slots and hands each ready answer to its own function,
 * which decides what becomes of the update state, the status line and the windows. The two update
 * functions share app.update_state, and all three functions write to the one status line.
 */
#include "shell/job_answers.h"

#include "app/error_report.h"
#include "exports/fallback_pdf.h"
#include "exports/pdf_export.h"
#include "shell/shell_actions.h"

namespace tarrow {

namespace {

// The last branch relies on UpdateRelease being the only alternative left; with a further one,
// std::get would throw.
void apply_check_answer(App& app, UpdateCheckResult answer, MonotonicInstant now) {
    if (std::holds_alternative<UpdateCheckResult::NoUpdate>(answer.outcome)) {
        app.update_state = update::UpToDate{};
        // A manual check says nothing here, because check_for_updates has already opened the
        // update window.
        if (!app.update_check_manual) set_status_message(app, "No updates available.", now);
    } else if (auto* error = std::get_if<std::string>(&answer.outcome)) {
        app.update_state = update::CheckFailed{std::move(*error)};
        if (!app.update_check_manual) set_status_message(app, "Update check failed.", now);
    } else {
        app.update_state = update::Available{std::get<UpdateRelease>(std::move(answer.outcome))};
        if (app.update_check_manual)
            app.update_window_open = true;
        else
            set_status_message(app, "Update available. Use Help -> Check for Updates...", now);
    }
}

void apply_install_answer(App& app, UpdateInstallResult answer, FrameContext& ctx) {
    // A filled answer holds the failure, an empty one means success.
    if (answer) {
        app.update_state = update::InstallFailed{std::move(*answer)};
        return;
    }
    app.update_state = update::Installed{};
    set_status_message(app, "Update installed. Restart to finish.", ctx.now);
    // The installer runs on its own now; the program ends the way Quit ends
    // it, never from the worker.
    quit_requested(app, ctx);
}

void apply_pdf_export_answer(App& app, const PdfExportAnswer& answer, MonotonicInstant now) {
    // Only the converting text is cleared, so a message that took the line meanwhile stays until
    // its own time is up.
    if (app.status_message == kPdfConvertingText) {
        app.status_message.reset();
        app.status_expires_at.reset();
    }
    if (answer.failure) report_error("HTML\u2192PDF conversion failed: ", *answer.failure);
    switch (answer.outcome) {
        case PdfConversionOutcome::Converted: break;
        case PdfConversionOutcome::OpenedForPrint: set_status_message(app, kPdfOpenedForPrintText, now); break;
        case PdfConversionOutcome::NotOpened:
            write_fallback_pdf(answer.configuration_name, answer.buzz_status, answer.target);
            break;
        case PdfConversionOutcome::Stopped: break;
    }
}

}  // namespace

void apply_job_answers(App& app, FrameContext& ctx) {
    if (auto answer = take_answer(app.update_check_rx)) apply_check_answer(app, std::move(*answer), ctx.now);
    // There are two layers: the outer one says whether the job has answered, the inner one whether
    // the install failed.
    if (auto answer = take_answer(app.update_install_rx)) apply_install_answer(app, std::move(*answer), ctx);
    if (auto answer = take_answer(app.pdf_export)) apply_pdf_export_answer(app, *answer, ctx.now);
}

void show_running_jobs(App& app, MonotonicInstant now) {
    if (app.pdf_export && !app.status_message) set_status_message(app, kPdfConvertingText, now);
}

}  // namespace tarrow
