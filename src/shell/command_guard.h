#pragma once
// Where the shell's commands run (shortcuts, menu items, dialog buttons) and
// where each part of a frame is drawn, an exception stops there: it is
// reported, and the window and the open configuration, with its unsaved
// changes, live on.

#include <exception>
#include <utility>

struct ImGuiTabBar;
struct ImGuiTable;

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

// The depths of the toolkit's stacks where a part of the frame starts: its
// windows, and what is pushed at that level (fonts, style colours and
// variables, ids, disabled items, item flags, groups, tables, ...).
struct FrameStacks {
    int windows = 0;
    int fonts = 0;
    int colors = 0;
    int style_vars = 0;
    int ids = 0;
    int disabled = 0;
    int item_flags = 0;
    int groups = 0;
    int focus_scopes = 0;
    int tree_depth = 0;
    int wrap_widths = 0;
    int item_widths = 0;
    const ImGuiTable* table = nullptr;
    const ImGuiTabBar* tab_bar = nullptr;
    bool drag_source = false;
    bool drop_target = false;
    float alpha = 1.0f;
};

// The depths now.
FrameStacks frame_stacks() noexcept;

// What run_frame_part does on a failure.
void recover_failed_frame_part(App& app, const FrameStacks& start, const std::exception_ptr& failure) noexcept;

// Runs one part of the frame (what it draws and the commands its widgets
// run); false when it failed. An exception that leaves it is reported once
// in a run (a part that fails in every frame shows one box, not a box per
// frame, and so do two parts failing in turn), and whatever the part left
// open or pushed in the toolkit is closed and popped down to where the part
// started, so that the toolkit's own checks pass and the following parts
// and frames draw as usual.
template <class Part>
bool run_frame_part(App& app, Part&& part) noexcept {
    const FrameStacks start = frame_stacks();
    try {
        std::forward<Part>(part)();
        return true;
    } catch (...) {
        recover_failed_frame_part(app, start, std::current_exception());
        return false;
    }
}

}  // namespace tarrow
