#pragma once
// The configuration as a whole: its eight lists, the current-format root
// record, the legacy root record (which also serves as the header of the open
// configuration) and the converted result of a legacy file.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "model/records.h"

namespace tarrow {

// The eight lists of a configuration in the current model: the six kinds of
// audio source in kind order, the video channels and the video source
// groups. The App, the project-file record and a converted legacy file each
// hold them through this one record, under the same names.
struct ConfigurationLists {
    std::vector<MadiChannel> madi_channels;
    std::vector<DanteChannel> dante_channels;
    std::vector<WavesChannel> waves_channels;
    std::vector<MilanChannel> milan_channels;
    std::vector<AesChannel> aes_channels;
    std::vector<EmbeddedChannel> embedded_channels;
    std::vector<SdiChannel> sdi_channels;
    std::vector<VideoSourceGroup> video_groups;
    bool operator==(const ConfigurationLists&) const = default;
};

// Moves the eight lists of one holder into another (the file record into the
// App on load, a converted legacy file into the App, ...); `from` is left
// with empty lists.
inline void move_configuration_lists(ConfigurationLists&& from, ConfigurationLists& to) noexcept {
    to = std::move(from);
    from = ConfigurationLists{};
}

// Copies the eight lists (the App into the record that save writes).
inline void copy_configuration_lists(const ConfigurationLists& from, ConfigurationLists& to) { to = from; }

inline void clear_configuration_lists(ConfigurationLists& lists) noexcept { lists = ConfigurationLists{}; }

namespace detail {
template <class Record, class... Records>
constexpr size_t index_in(const std::variant<Records...>*) {
    constexpr bool same[] = {std::is_same_v<Record, Records>...};
    for (size_t i = 0; i < sizeof...(Records); ++i)
        if (same[i]) return i;
    return sizeof...(Records);
}
}  // namespace detail

// The kind of a source record type (MadiChannel: Madi, ...), for visitors of
// the source lists that need it.
template <class Record>
constexpr SourceKind source_kind_of() {
    constexpr size_t index = detail::index_in<Record>(static_cast<const AudioSource*>(nullptr));
    static_assert(index < kSourceKindCount, "not an audio source record");
    return static_cast<SourceKind>(index);
}

// Calls `visit` with each of the six source lists, in kind order (MADI,
// Dante, Waves, Milan, AES, Embedded).
template <class Lists, class Visit>
    requires std::is_base_of_v<ConfigurationLists, std::remove_const_t<Lists>>
void for_each_source_list(Lists& lists, Visit&& visit) {
    visit(lists.madi_channels);
    visit(lists.dante_channels);
    visit(lists.waves_channels);
    visit(lists.milan_channels);
    visit(lists.aes_channels);
    visit(lists.embedded_channels);
}

// Root of a current-format project file (version "2.1"). The file holds the
// lists between `buzz_out_completed_at` and `created_at`.
struct NewAudioConfiguration : ConfigurationLists {
    std::string name;
    std::string version;
    std::string author;
    std::string buzz_out_completed_by;
    std::string buzz_out_completed_at;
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
struct ConvertedConfiguration : ConfigurationLists {
    RoutingConfiguration header;
};

}  // namespace tarrow
