#pragma once
// A PDF export whose converters run on a worker thread: what the App keeps
// until the per-frame update picks up the outcome. The job owns the worker:
// dropping it (the App going as the program ends) stops the converter that
// runs, with everything of its process group, and waits for the worker.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/background_job.h"
#include "app/channel.h"

namespace tarrow {

// What a conversion (exports/pdf_conversion.h) ended in.
enum class PdfConversionOutcome : uint8_t {
    Converted,       // a converter wrote the PDF
    OpenedForPrint,  // every converter failed; the report is open in the default browser
    NotOpened,       // every converter failed and the browser could not be opened either
    Stopped,         // a stop was asked for: the running converter was ended and nothing more was tried
};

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
