#pragma once
// The current project-file format: pretty writer and strict reader.

#include <cstdint>
#include <string>
#include <string_view>

#include "configuration.h"
#include "result.h"

namespace tarrow {

// The largest project file that loading reads. A facility of 2000 video
// channels with every slot assigned saves to about 27 MB; a file beyond this
// is no project, and reading it would only exhaust memory.
inline constexpr uint64_t kMaxProjectFileBytes = uint64_t{128} << 20;

// Pretty JSON, two-space indent, every key in declaration order, null for
// absent values, no final newline.
Result<std::string> json_to_string_pretty_configuration(const NewAudioConfiguration& config);

// Reads the whole text; only whitespace may follow the root value.
Result<NewAudioConfiguration> json_from_str_new_audio_configuration(std::string_view text);

}  // namespace tarrow
