#include "app/commands.h"

namespace tarrow {

// Not wired yet: the exports and update check each replace their body here
// when they land.

void export_json_command(App&) {}
void export_csv_command(App&) {}
void export_excel_command(App&) {}
void export_pdf_command(App&) {}
void export_html_command(App&) {}

void start_update_check_command(App&, bool) {}

}  // namespace tarrow
