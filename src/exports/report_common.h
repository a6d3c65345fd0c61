#pragma once
// What the exports and reports share beyond the download page, the save
// flow and the "Export Error" box: the label of a source in the source
// tables and the status icons. (The group a video channel names is
// model/video.h's find_video_group.)

#include <string>
#include <type_traits>
#include <vector>

#include "model/labels.h"
#include "model/records.h"
#include "model/result.h"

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

// The status icons of the reports, by their paths under the working folder.
namespace status_icon {
inline constexpr const char* normal = "assets/tarrow-normal.png";
inline constexpr const char* happy = "assets/tarrow-happy.png";
inline constexpr const char* listen = "assets/tarrow-listen.png";
inline constexpr const char* worry = "assets/tarrow-worry.png";
}  // namespace status_icon

// A status icon: the file at that path when it can be read, so a picture
// there takes the place of the program's own; else the program's own copy,
// so that the reports have their icon whatever folder the program was started
// from. An error only for a path that can be neither read nor found among
// the program's pictures.
Result<std::string> read_status_icon(const char* path);

}  // namespace tarrow
