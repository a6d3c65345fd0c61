#include "app/error_report.h"

#include <iostream>

#include "platform/dialogs.h"

namespace tarrow {

void report_error(std::string_view title, const std::string& message) {
    std::cerr << message << std::endl;
    show_error_message(title, message);
}

}  // namespace tarrow
