/*
 * Builds the HTML report, hands it to save_export with this export's texts and, when a path comes
 * back, opens that file.
 */
#include "exports/html_export.h"

#include "app/app.h"
#include "exports/export_error.h"
#include "exports/export_file.h"
#include "exports/html_report.h"
#include "platform/open_external.h"

namespace tarrow {

void export_html_report(const App& app) {
    static const ExportFile kHtmlFile{
        .build_failure = "Failed to generate HTML report:",
        .filter = {"HTML files", {"html", "htm"}},
        .name_suffix = "_routing_report.html",
        .save_failure = "Failed to save HTML file:",
        .save_closing = "Please check that the file is not open in another program."};
    const auto saved = save_export(app, build_html_report(app), kHtmlFile);
    // Empty after a cancelled dialog and after a failure that save_export has already reported, so
    // nothing is left to tell here.
    if (!saved) return;
    // The saved file stays also when it cannot be opened.
    if (auto opened = open_with_default_app(saved->native()); !opened)
        report_error(export_failure("Failed to open report in browser:", opened.error()));
}

}  // namespace tarrow
