#pragma once
// File > "Export report (HTML)": the HTML report saved where the user
// chooses and opened with the default application.

namespace tarrow {

struct App;

// Builds the report, asks for the target, writes it and opens it. Failures
// go to standard error and an "Export Error" box; a cancelled dialog does
// nothing. The configuration is left as it is.
void export_html_report(const App& app);

}  // namespace tarrow
