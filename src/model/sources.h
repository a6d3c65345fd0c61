#pragma once
// Copies of sources and the lists of sources that are not ignored.

#include <vector>

#include "model/records.h"

namespace tarrow {

AudioSource copy_audio_source(const AudioSource& source);

// Append a copy of every record whose `muted` is false, in list order; `out`
// is neither cleared nor sorted.
template <class Record>
void collect_active_sources(const std::vector<Record>& channels, std::vector<AudioSource>& out) {
    for (const Record& c : channels)
        if (!c.muted) out.emplace_back(std::in_place_type<Record>, c);
}
// The same for the MADI, AES and embedded lists.
void collect_active_madi_sources(const std::vector<MadiChannel>& channels, std::vector<AudioSource>& out);
void collect_active_aes_sources(const std::vector<AesChannel>& channels, std::vector<AudioSource>& out);
void collect_active_embedded_sources(const std::vector<EmbeddedChannel>& channels, std::vector<AudioSource>& out);

}  // namespace tarrow
