#pragma once
// What the exports and reports share beyond the download page and the
// "Export Error" box: the label of a source in the source tables, the group
// a video channel names, and the save dialog of an export.

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/labels.h"
#include "model/records.h"

namespace tarrow {

// A MADI source by its numbers where a report does not use its short label:
// major, ".", minor, " ", side; no leading zeros, the blank written also when
// the side is empty ("1.5 L", "1.5 ").
std::string madi_number_key(const MadiChannel& c);

// A source as the reports' source tables name it: the MADI number key, else
// the short label.
template <class Record>
std::string report_source_label(const Record& source) {
    if constexpr (std::is_same_v<Record, MadiChannel>) return madi_number_key(source);
    else return audio_source_short_label(AudioSource{source});
}

// The first group of the list with this id; none for no id or an id that
// names no group.
const VideoSourceGroup* find_video_group(const std::optional<Uuid>& id, const std::vector<VideoSourceGroup>& groups);

// The save dialog of an export: the one filter, then "All files"; no title
// and no starting folder. None when the user cancelled.
std::optional<std::filesystem::path> choose_export_target(const char* filter_name, const char* extension,
                                                          const std::string& default_name);

}  // namespace tarrow
