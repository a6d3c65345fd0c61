#pragma once
// Errors a user must see: one line on standard error and the same text in a
// native error box.

#include <string>
#include <string_view>

namespace tarrow {

void report_error(std::string_view title, const std::string& message);

}  // namespace tarrow
