/*
 * Builds both outputs of a failed export from the same lead and error; the closing advice goes to
 * the box alone, not to the standard error line.
 */
#include "exports/export_error.h"

#include <string>

namespace tarrow {

ErrorBox export_error_box(std::string_view lead, std::string_view error, std::string_view closing) {
    std::string text = std::string(lead) + "\n\n" + std::string(error);
    if (!closing.empty()) text += "\n\n" + std::string(closing);
    return ErrorBox{"Export Error", std::move(text)};
}

ErrorReport export_failure(std::string_view lead, std::string_view error, std::string_view closing) {
    return ErrorReport{std::string(lead) + " " + std::string(error), export_error_box(lead, error, closing)};
}

}  // namespace tarrow
