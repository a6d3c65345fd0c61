#pragma once
// Where the shell's commands run (shortcuts, menu items, dialog buttons) and
// where each part of a frame is drawn, an exception stops there: it is
// reported, and the window and the open configuration, with its unsaved
// changes, live on.

#include <exception>
#include <utility>

namespace tarrow {

struct App;

// Reports an exception that ended a command: standard error and an error box.
void report_failed_command(const std::exception_ptr& failure) noexcept;

// Runs the command, reporting an exception that leaves it; false when one did.
template <class Command>
bool run_command(Command&& command) noexcept {
    try {
        std::forward<Command>(command)();
        return true;
    } catch (...) {
        report_failed_command(std::current_exception());
        return false;
    }
}

// What run_frame_part does on a failure.
void recover_failed_frame_part(App& app, const std::exception_ptr& failure) noexcept;

// Runs one part of the frame (what it draws and the commands its widgets
// run); false when it failed. An exception that leaves it is reported, unless
// the frames since the last frame without a failure reported the same text
// (a part that fails in every frame shows one box, not a box per frame), and
// the toolkit's windows and stacks that the part left open are closed, so
// that the following parts draw as usual.
template <class Part>
bool run_frame_part(App& app, Part&& part) noexcept {
    try {
        std::forward<Part>(part)();
        return true;
    } catch (...) {
        recover_failed_frame_part(app, std::current_exception());
        return false;
    }
}

}  // namespace tarrow
