#pragma once
// The configuration as a whole: the current-format root record, the legacy
// root record (which also serves as the header of the open configuration) and
// the converted result of a legacy file.

#include <string>
#include <vector>

#include "records.h"

namespace tarrow {

// Root of a current-format project file (version "2.1").
struct NewAudioConfiguration {
    std::string name;
    std::string version;
    std::string author;
    std::string buzz_out_completed_by;
    std::string buzz_out_completed_at;
    std::vector<MadiChannel> madi_channels;
    std::vector<DanteChannel> dante_channels;
    std::vector<WavesChannel> waves_channels;
    std::vector<MilanChannel> milan_channels;
    std::vector<AesChannel> aes_channels;
    std::vector<EmbeddedChannel> embedded_channels;
    std::vector<SdiChannel> sdi_channels;
    std::vector<VideoSourceGroup> video_groups;
    std::string created_at;
    std::string modified_at;
    bool operator==(const NewAudioConfiguration&) const = default;
};

// Audio channel of the legacy format.
struct AudioChannel {
    Uuid id;
    std::string name;
    std::string description;
    bool enabled = true;
    bool operator==(const AudioChannel&) const = default;
};

// Video channel of the legacy format: slots refer to audio channels by id.
struct LegacySdiChannel {
    Uuid id;
    std::string name;
    uint32_t channel_number = 0;
    std::vector<Uuid> assigned_audio_channels;
    uint32_t max_audio_channels = 0;
    bool operator==(const LegacySdiChannel&) const = default;
};

// Root of a legacy project file, and the header of the open configuration.
struct RoutingConfiguration {
    std::string name;
    std::string author;
    std::string buzz_out_completed_by;
    std::string buzz_out_completed_at;
    std::vector<AudioChannel> madi_channels;
    std::vector<AudioChannel> aes_channels;
    std::vector<LegacySdiChannel> sdi_channels;
    std::string created_at;
    std::string modified_at;
    bool operator==(const RoutingConfiguration&) const = default;
};

// A legacy file converted to the current model.
struct ConvertedConfiguration {
    RoutingConfiguration header;
    std::vector<MadiChannel> madi_channels;
    std::vector<DanteChannel> dante_channels;
    std::vector<WavesChannel> waves_channels;
    std::vector<MilanChannel> milan_channels;
    std::vector<AesChannel> aes_channels;
    std::vector<EmbeddedChannel> embedded_channels;
    std::vector<SdiChannel> sdi_channels;
    std::vector<VideoSourceGroup> video_groups;
};

}  // namespace tarrow
