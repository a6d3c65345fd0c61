#pragma once
// How far the Buzz Out test has come, as the reports state it. Only slots
// that carry a MADI source count.

#include <optional>
#include <string>

namespace tarrow {

struct App;

struct ReportBuzzStatus {
    // "No MADI Assignments", "Completed", "Errors/Incomplete" or "Incomplete"
    std::string status;
    // With "Completed" only: the header's modified time (else now) as
    // "%Y-%m-%d %H:%M UTC".
    std::optional<std::string> completion_time;
};

ReportBuzzStatus report_buzz_status(const App& app);

}  // namespace tarrow
