#include "platform/open_external.h"

#include <string>
#include <utility>

#include "platform/process.h"
#include "platform/termination_signals.h"

namespace tarrow {

Status open_with_default_app(std::string_view target, std::chrono::milliseconds patience, std::stop_token stop) {
    std::string argument(target);
    // A relative path beginning with '-' would read as an option.
    if (!argument.empty() && argument.front() == '-') argument = "./" + argument;
    // Without a stop of the caller's, an ending signal ends the wait, and
    // nothing is opened once one has come.
    if (!stop.stop_possible()) {
        stop = termination_requested();
        if (stop.stop_requested()) return Error{"the program is ending"};
    }
    auto result = launch_process({"xdg-open", argument}, patience, std::move(stop));
    if (!result) return Error{result.error()};
    if (result->still_running) return ok_status();
    if (result->exit_code != 0) {
        std::string message = "xdg-open failed with status " + std::to_string(result->exit_code);
        std::string detail = result->err;
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
        if (!detail.empty()) message += ": " + detail;
        return Error{message};
    }
    return ok_status();
}

}  // namespace tarrow
