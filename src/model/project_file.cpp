// Placeholder until the reader and writer land.
#include "project_file.h"

namespace tarrow {

Result<std::string> json_to_string_pretty_configuration(const NewAudioConfiguration&) {
    return Error{"not implemented"};
}

Result<NewAudioConfiguration> json_from_str_new_audio_configuration(std::string_view) {
    return Error{"not implemented"};
}

}  // namespace tarrow
