#pragma once
// Export failures the user must see: one line on standard error and an
// "Export Error" box.

#include <string_view>

namespace tarrow {

// Standard error gets `lead`, a blank and `error` on one line; the box shows
// `lead`, two line breaks and `error`, then two more line breaks and
// `closing` when one is given. `lead` ends with a colon, e.g. "Failed to save
// HTML file:".
void report_export_failure(std::string_view lead, std::string_view error, std::string_view closing = {});

// The box alone, for failures whose standard-error line reads differently.
void show_export_error(std::string_view lead, std::string_view error, std::string_view closing = {});

}  // namespace tarrow
