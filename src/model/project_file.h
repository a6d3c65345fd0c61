#pragma once
// The current project-file format: pretty writer and strict reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/configuration.h"
#include "model/result.h"

namespace tarrow {

// The largest project file: loading reads no larger file, saving writes
// none, and a project whose saved text would be longer is not loaded (a
// compact file grows when written in the pretty layout), so that whatever
// opens can be saved and opened again. A facility of 2000 video channels
// with every slot assigned saves to about 27 MB; a file beyond this is no
// project, and reading it would only exhaust memory. A whole number of MiB,
// the unit that the messages name it in (as does any smaller bound an App is
// held to, App::max_project_file_bytes).
inline constexpr uint64_t kMaxProjectFileBytes = uint64_t{256} << 20;

// Pretty JSON, two-space indent, every key in declaration order, null for
// absent values, no final newline. Writing stops soon after the text grows
// longer than `max_bytes`: a text longer than that is incomplete, and the
// caller that sets a limit checks the length.
Result<std::string> json_to_string_pretty_configuration(const NewAudioConfiguration& config,
                                                        uint64_t max_bytes = UINT64_MAX);

// The length of the text above, counted without keeping it; counting stops
// soon after passing `limit`, so a result above `limit` only says "longer".
uint64_t pretty_configuration_size(const NewAudioConfiguration& config, uint64_t limit = UINT64_MAX);

// Reads the whole text; only whitespace may follow the root value, and a
// text that is not UTF-8 throughout is refused. `readable_after`: how many
// bytes after the end of the text may be read (the spare capacity of its
// string), which can spare the reader a copy of the text (json::Reader::parse).
Result<NewAudioConfiguration> json_from_str_new_audio_configuration(std::string_view text,
                                                                    size_t readable_after = 0);

}  // namespace tarrow
