#pragma once
// Opening a file or an address with the user's default application.

#include <chrono>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// Runs xdg-open on the target; an error when it cannot be started or reports
// a failure. Only xdg-open itself is waited for, never the viewer it starts;
// an opener still busy after `patience` counts as having handed over.
Status open_with_default_app(std::string_view target,
                             std::chrono::milliseconds patience = std::chrono::seconds(10));

}  // namespace tarrow
