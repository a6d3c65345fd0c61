#pragma once
// The one way the program tells of a failure: a line on standard error and,
// where the user must see it, a native error box.

#include <optional>
#include <string>
#include <string_view>

namespace tarrow {

struct ErrorBox {
    std::string title;
    std::string text;
};

struct ErrorReport {
    std::string line;  // for standard error, without its line end
    std::optional<ErrorBox> box;
};

// The usual report of a failure the user must see: the text as the line and
// in a box under `title`.
ErrorReport shown_error(std::string title, std::string text);

// Writes the line and a line end to standard error in one write, flushed,
// so that lines of other threads never cut into it; then shows the box,
// when there is one, and returns once it is closed. A line alone may be
// reported from any thread, a box only from the UI thread. Nothing leaves:
// a box that cannot be shown stays unshown.
void report_error(const ErrorReport& report) noexcept;

// A line alone: `line`, or `lead` directly followed by `detail`. Needs no
// memory of its own to be reported, so a report made as memory runs out
// ("Failed to save app settings: " and the exception's text) still reaches
// standard error whole.
void report_error(std::string_view line) noexcept;
void report_error(std::string_view lead, std::string_view detail) noexcept;

// The text of the exception being handled, for a report of it: its what(),
// or "unknown error" for one that is no std::exception.
std::string current_exception_text();

}  // namespace tarrow
