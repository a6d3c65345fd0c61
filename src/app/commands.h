#pragma once
// Commands of the menus and shortcuts that hand over to the routing check,
// Buzz Out and the exports. Each is one call site, filled in when its
// subsystem arrives; until then they do nothing.

#include "app/app.h"

namespace tarrow {

// Replaces routing_check_issues with a fresh routing check and opens its
// results window.
void routing_check_command(App& app);
// Builds the Buzz Out queue and opens its window, or the summary when there
// is nothing to verify.
void buzz_out_command(App& app);

// The JSON report, CSV export and Excel workbook (src/exports).
void export_json_command(App& app);
void export_csv_command(App& app);
void export_excel_command(App& app);

// The routing summary of the status line: true when the routing check finds
// no issue.
bool routing_summary_clean(const App& app);

}  // namespace tarrow
