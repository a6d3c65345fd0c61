#pragma once
// Commands of the menus and shortcuts that hand over to the JSON, CSV and
// Excel exports. The routing check and Buzz Out commands live in check/.

#include "app/app.h"

namespace tarrow {

// The JSON report, CSV export and Excel workbook (src/exports).
void export_json_command(App& app);
void export_csv_command(App& app);
void export_excel_command(App& app);

}  // namespace tarrow
