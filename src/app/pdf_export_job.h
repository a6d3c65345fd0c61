#pragma once
// What the PDF export's worker answers (app/background_job.h): how the
// conversion by external programs ended, with what finishing the export on
// the UI thread needs. The App holds the job until the frame takes the
// answer; dropping it (the App going as the program ends) stops the
// converter that runs, with everything of its process group, and waits for
// the worker.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tarrow {

// What a conversion (exports/pdf_conversion.h) ended in.
enum class PdfConversionOutcome : uint8_t {
    Converted,       // a converter wrote the PDF
    OpenedForPrint,  // every converter failed; the report is open in the default browser
    NotOpened,       // every converter failed and the browser could not be opened either
    Stopped,         // a stop was asked for: the running converter was ended and nothing more was tried
};

struct PdfExportAnswer {
    PdfConversionOutcome outcome = PdfConversionOutcome::NotOpened;
    std::filesystem::path target;
    // What the fallback writer needs, as it was when the export started.
    std::string configuration_name;
    std::string buzz_status;
    // Why the worker gave no outcome of a conversion (an exception ended it,
    // or no thread could be had): told on standard error before the
    // fallback writer's turn.
    std::optional<std::string> failure;
};

}  // namespace tarrow
