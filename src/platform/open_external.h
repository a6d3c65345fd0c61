#pragma once
// Opening a file or an address with the user's default application.

#include <chrono>
#include <stop_token>
#include <string_view>

#include "model/result.h"

namespace tarrow {

// How long an opener is waited for before it counts as having handed over.
inline constexpr std::chrono::milliseconds kOpenerPatience = std::chrono::seconds(10);

// Runs xdg-open on the target; an error when it cannot be started or reports
// a failure. Only xdg-open itself is waited for, never the viewer it starts;
// an opener still busy after `patience`, or when a stop is asked for, counts
// as having handed over. Without a stop token of the caller's, an ending
// signal (platform/termination_signals.h) is the stop.
Status open_with_default_app(std::string_view target,
                             std::chrono::milliseconds patience = kOpenerPatience,
                             std::stop_token stop = {});

}  // namespace tarrow
