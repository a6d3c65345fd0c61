#pragma once
// Commands of the menus and shortcuts that hand over to the exports and the
// update check. Each is one call site, filled in when its subsystem arrives;
// until then they do nothing. The routing check and Buzz Out commands live in
// check/.

#include "app/app.h"

namespace tarrow {

void export_json_command(App& app);
void export_csv_command(App& app);
void export_excel_command(App& app);
void export_pdf_command(App& app);
void export_html_command(App& app);

// Starts an update check unless one is running.
void start_update_check_command(App& app, bool manual);

}  // namespace tarrow
