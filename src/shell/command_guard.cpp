#include "shell/command_guard.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <iostream>
#include <string>

#include "app/app.h"
#include "app/error_report.h"

namespace tarrow {

namespace {

const char* const kTitle = "Unexpected Error";

std::string exception_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// What a user is shown for an exception that ended a command.
std::string failed_command_text(const std::exception_ptr& failure) {
    return "The command stopped with an unexpected error: " + exception_text(failure) +
           "\n\nThe open configuration and its changes are kept.";
}

}  // namespace

void report_failed_command(const std::exception_ptr& failure) noexcept {
    try {
        report_error(kTitle, failed_command_text(failure));
    } catch (...) {
        // Not even the message could be made (no memory left): one fixed line.
        std::cerr << "The command stopped with an unexpected error." << std::endl;
    }
}

void recover_failed_frame_part(App& app, const std::exception_ptr& failure) noexcept {
    // The windows, popups, tables and pushed styles the part left open
    // close here, down to the frame's own level.
    ImGui::ErrorCheckEndFrameRecover(nullptr);
    try {
        std::string text = failed_command_text(failure);
        if (text == app.reported_frame_failure) return;
        app.reported_frame_failure = text;
        report_error(kTitle, text);
    } catch (...) {
        std::cerr << "The command stopped with an unexpected error." << std::endl;
    }
}

}  // namespace tarrow
