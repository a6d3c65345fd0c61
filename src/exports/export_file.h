#pragma once
// The flow of the exports that write one file (JSON, CSV, Excel): the
// document is built before the save dialog opens (a time it names is when
// the export was chosen), then the dialog asks for the target and the
// document is written there, replacing an existing file only once it is
// complete. Failures go to standard error and an "Export Error" box.

#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

struct App;

// What one export says and asks.
struct ExportFile {
    std::string_view build_failure;  // the lead of a document that could not be built
    const char* filter_name;         // the save dialog's filter, before "All files"
    const char* extension;
    std::string_view name_suffix;   // the default name: the configuration name, then this
    std::string_view save_failure;  // the lead of a failed write
    std::string_view save_closing;  // what the box adds after a failed write
};

// Reports a document that could not be built; else asks for the target and
// writes the document there. Nothing is written when the user cancels.
void save_export(const App& app, const Result<std::string>& document, const ExportFile& file);

}  // namespace tarrow
