#pragma once
// The JSON report (report version "3"): video source groups, every video
// channel with its slots, and every audio source with the slots that carry
// it. It is no project file: its first key, "report_version", makes the
// project loader refuse it.

#include <string>

#include "model/result.h"

namespace tarrow {

struct App;

// The report as pretty JSON, generated now; the error names what the JSON
// writer refused.
Result<std::string> build_json_report(const App& app);

// File > "Export to JSON" (Ctrl+J): builds the report, asks for the target
// and writes it. Failures go to standard error and an "Export Error" box.
void export_json_report(const App& app);

}  // namespace tarrow
