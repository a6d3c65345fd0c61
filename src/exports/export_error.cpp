#include "exports/export_error.h"

#include <iostream>
#include <string>

#include "platform/dialogs.h"

namespace tarrow {

void report_export_failure(std::string_view lead, std::string_view error, std::string_view closing) {
    std::cerr << std::string(lead) + " " + std::string(error) + "\n" << std::flush;
    show_export_error(lead, error, closing);
}

void show_export_error(std::string_view lead, std::string_view error, std::string_view closing) {
    std::string text = std::string(lead) + "\n\n" + std::string(error);
    if (!closing.empty()) text += "\n\n" + std::string(closing);
    show_error_message("Export Error", text);
}

}  // namespace tarrow
