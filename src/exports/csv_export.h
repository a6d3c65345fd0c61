#pragma once
// The CSV export: sectioned, comma-separated text of the video source groups,
// every slot of every video channel, and per source kind the slots that carry
// each source. Lines end in a line feed; a field holding a comma, a double
// quote or a line break is quoted with its quotes doubled.

#include <string>

namespace tarrow {

struct App;

std::string build_csv_export(const App& app);

// File > "Export to CSV" (Ctrl+Shift+C): builds the text, asks for the
// target and writes it. A failed write goes to standard error and an
// "Export Error" box.
void export_csv(const App& app);

}  // namespace tarrow
