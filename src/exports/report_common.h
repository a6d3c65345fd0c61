#pragma once
// What the exports and reports share: the MADI number key, the address of the
// download page that their footers link to, the save dialog they open and the
// "Export Error" box they show.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace tarrow {

// A MADI source by its numbers where a report does not use its short label:
// major, ".", minor, " ", side; no leading zeros, the blank written also when
// the side is empty ("1.5 L", "1.5 ").
std::string madi_number_key(const MadiChannel& c);

// The first group of the list with this id; none for no id or an id that
// names no group.
const VideoSourceGroup* find_video_group(const std::optional<Uuid>& id, const std::vector<VideoSourceGroup>& groups);

// The product's download page (a setting of the build).
const char* download_page_address();

// The save dialog of an export: the one filter, then "All files"; no title
// and no starting folder. None when the user cancelled.
std::optional<std::filesystem::path> choose_export_target(const char* filter_name, const char* extension,
                                                          const std::string& default_name);

// A failure the user must see: one line on standard error (`lead`, a blank
// and `error`) and an "Export Error" box with `lead`, two line breaks and
// `error`, then two more line breaks and `closing` when it is not empty.
// `lead` ends with its colon.
void report_export_failure(std::string_view lead, const std::string& error, std::string_view closing = {});

}  // namespace tarrow
