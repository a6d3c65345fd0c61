/*
 * Both text overloads end in the two-part one, which joins the line before writing it; a report's
 * box comes after its line, so a failing dialog still leaves the text.
 */
#include "app/error_report.h"

#include <exception>
#include <iostream>

#include "platform/dialogs.h"

namespace tarrow {

ErrorReport shown_error(std::string title, std::string text) {
    // Copied here, since the next line moves the same text into the box.
    ErrorReport report{text, std::nullopt};
    report.box = ErrorBox{std::move(title), std::move(text)};
    return report;
}

std::string current_exception_text() {
    try {
        // Rethrows the exception in flight to learn its type; with none being handled this calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void report_error(std::string_view line) noexcept { report_error(line, {}); }

void report_error(std::string_view lead, std::string_view detail) noexcept {
    try {
        std::string whole;
        whole.reserve(lead.size() + detail.size() + 1);
        whole.append(lead).append(detail) += '\n';
        std::cerr << whole << std::flush;
    } catch (...) {
        // No memory for the whole line: its parts apart.
        std::cerr << lead << detail << '\n' << std::flush;
    }
}

void report_error(const ErrorReport& report) noexcept {
    report_error(std::string_view(report.line));
    if (!report.box) return;
    try {
        show_error_message(report.box->title, report.box->text);
    } catch (...) {
    }
}

}  // namespace tarrow
