#include "app/commands.h"

namespace tarrow {

// Not wired yet: the routing check, Buzz Out, exports and update check each
// replace their body here when they land.

void routing_check_command(App&) {}
void buzz_out_command(App&) {}

void export_json_command(App&) {}
void export_csv_command(App&) {}
void export_excel_command(App&) {}

void start_update_check_command(App&, bool) {}

bool routing_summary_clean(const App&) { return true; }

}  // namespace tarrow
