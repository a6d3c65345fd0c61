#pragma once
// What an export tells of its failures (app/error_report.h): a line on
// standard error and an "Export Error" box.

#include <string_view>

#include "app/error_report.h"

namespace tarrow {

// The "Export Error" box: `lead`, two line breaks and `error`, then two more
// line breaks and `closing` when one is given. `lead` ends with a colon, e.g.
// "Failed to save HTML file:".
ErrorBox export_error_box(std::string_view lead, std::string_view error, std::string_view closing = {});

// The usual report of an export failure: `lead`, a blank and `error` on
// standard error, and the box.
ErrorReport export_failure(std::string_view lead, std::string_view error, std::string_view closing = {});

}  // namespace tarrow
