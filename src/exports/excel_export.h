#pragma once
// The Excel workbook: five sheets that look at the same routing from five
// sides ("Summary", "Grouped View", "Alternative View", "Detailed Sources",
// "Detailed View").

#include <string>

#include "model/result.h"

namespace tarrow {

struct App;

// The finished workbook as XLSX bytes, or the writer's error (such as a text
// longer than a cell can hold).
Result<std::string> build_excel_workbook(const App& app);

// File > "Export to Excel" (Ctrl+Shift+E): builds the workbook, asks for the
// target and writes it there. Failures go to standard error and an "Export
// Error" box; a failed write leaves any existing file as it was.
void export_excel(const App& app);

}  // namespace tarrow
