#include "exports/html_export.h"

#include "app/app.h"
#include "exports/export_error.h"
#include "exports/html_report.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/open_external.h"

namespace tarrow {

void export_html_report(const App& app) {
    // Built before the dialog opens: the generation time is when the export
    // was chosen.
    auto document = build_html_report(app);
    if (!document) {
        report_export_failure("Failed to generate HTML report:", document.error());
        return;
    }
    const auto target = pick_file_to_save({{"HTML files", {"html", "htm"}}, {"All files", {"*"}}}, std::nullopt,
                                          app.config_header.name + "_routing_report.html");
    if (!target) return;
    if (auto written = write_file_atomic(*target, document.value()); !written) {
        report_export_failure("Failed to save HTML file:", written.error(),
                              "Please check that the file is not open in another program.");
        return;
    }
    if (auto opened = open_with_default_app(target->native()); !opened)
        report_export_failure("Failed to open report in browser:", opened.error());
}

}  // namespace tarrow
