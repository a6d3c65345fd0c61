#pragma once
// The flow of the exports that write one file (HTML, JSON, CSV, Excel): the
// document is built before the save dialog opens (a time it names is when
// the export was chosen), then the dialog asks for the target and the
// document is written there, replacing an existing file only once it is
// complete. Failures go to standard error and an "Export Error" box. The PDF
// export asks for its target and reports a target it cannot write the same
// way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/result.h"
#include "platform/dialogs.h"

namespace tarrow {

struct App;

// What one export says and asks.
struct ExportFile {
    std::string_view build_failure;  // the lead of a document that could not be built
    FileFilter filter;               // the save dialog's filter, before "All files"
    std::string_view name_suffix;    // the default name: the configuration name, then this
    std::string_view save_failure;   // the lead of a failed write
    std::string_view save_closing;   // what the box adds after a failed write
};

// The save dialog: the export's filter, then "All files"; the default name;
// no title and no starting folder. None when the user cancelled.
std::optional<std::filesystem::path> choose_export_target(const App& app, const ExportFile& file);

// Reports that the target could not be written.
void report_save_failure(const ExportFile& file, std::string_view error);

// Reports a document that could not be built; else asks for the target and
// writes the document there. The target once written; none when nothing
// was written (the user cancelled, or a failure was reported).
std::optional<std::filesystem::path> save_export(const App& app, const Result<std::string>& document,
                                                 const ExportFile& file);

}  // namespace tarrow
