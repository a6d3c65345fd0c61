#pragma once
// The one place where the answers of the App's background jobs
// (app/background_job.h) come into the App: the update check's, the update
// install's and the PDF export's. Each frame takes what has come since the
// last, without waiting, and applies it.

#include "app/app.h"
#include "shell/frame.h"

namespace tarrow {

// Applies the answers that have come, in this order: the update check's
// (the new state; the status line for an automatic check, the window for a
// manual one that found a release), the install's (the new state; once the
// installer has started, the window is asked to close the normal way,
// through Unsaved Changes when there are unsaved changes), the PDF export's
// (a status message, or the fallback writer). Each job is dropped once its
// answer is taken.
void apply_job_answers(App& app, FrameContext& ctx);

// While a PDF export converts, the status line says so; another message
// may take the line meanwhile, and ours returns once that one has expired.
void show_running_jobs(App& app, MonotonicInstant now);

}  // namespace tarrow
