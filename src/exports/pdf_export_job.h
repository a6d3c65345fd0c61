#pragma once
// A PDF export whose converters run on a worker thread: what the App keeps
// until the per-frame update picks up the outcome. The job owns the worker:
// dropping it (the App going as the program ends) stops the converter that
// runs, with everything of its process group, and waits for the worker.

#include <filesystem>
#include <string>

#include "app/background_job.h"
#include "app/channel.h"
#include "exports/pdf_conversion.h"

namespace tarrow {

struct PdfExportJob {
    Receiver<PdfConversionOutcome> outcome;
    std::filesystem::path target;
    // What the fallback writer needs, as it was when the export started.
    std::string configuration_name;
    std::string buzz_status;
    // Last, so that it is stopped first.
    BackgroundJob worker;
};

}  // namespace tarrow
