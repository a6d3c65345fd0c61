#include "model/sources.h"

namespace tarrow {

AudioSource copy_audio_source(const AudioSource& source) { return source; }

namespace {
template <class Record>
void collect_active(const std::vector<Record>& channels, std::vector<AudioSource>& out) {
    for (const Record& c : channels) {
        if (!c.muted) out.emplace_back(std::in_place_type<Record>, c);
    }
}
}  // namespace

void collect_active_madi_sources(const std::vector<MadiChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }
void collect_active_dante_sources(const std::vector<DanteChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }
void collect_active_waves_sources(const std::vector<WavesChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }
void collect_active_milan_sources(const std::vector<MilanChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }
void collect_active_aes_sources(const std::vector<AesChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }
void collect_active_embedded_sources(const std::vector<EmbeddedChannel>& c, std::vector<AudioSource>& out) { collect_active(c, out); }

}  // namespace tarrow
