#pragma once
// Opening a file or an address with the user's default application.

#include <string_view>

#include "model/result.h"

namespace tarrow {

// Runs xdg-open on the target; an error when it cannot be started or reports
// a failure.
Status open_with_default_app(std::string_view target);

}  // namespace tarrow
