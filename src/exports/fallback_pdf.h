#pragma once
// The fallback PDF, written without any external program when the HTML road
// of the PDF export cannot go on: one A4 page with the Buzz Out status icon
// and a marker, titled with the configuration's name.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

struct App;

// The icon for a Buzz Out status text: its path under the working folder,
// as read_status_icon takes it.
const char* fallback_pdf_icon(std::string_view buzz_status);

// The document's bytes: title, the PNG image as an image object, one A4 page
// holding the marker "varno-tarrow-report" and the image at the writer's
// default placement. An error when the image cannot be decoded.
Result<std::string> fallback_pdf_bytes(std::string_view title, std::string_view png);

// Reads the icon for `buzz_status` (read_status_icon: "assets/" under the
// working folder, else the program's own copy), builds the document and
// writes it to `target`. Success is silent; failures go to standard error and
// an "Export Error" box, and write nothing when the document cannot be built.
void write_fallback_pdf(std::string_view configuration_name, std::string_view buzz_status,
                        const std::filesystem::path& target);

// The same for the open configuration: the fallback writer's entry.
void export_legacy_pdf(const App& app, const std::filesystem::path& target);

}  // namespace tarrow
