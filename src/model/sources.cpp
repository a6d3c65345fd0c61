/*
 * Offers the source copy and the ignore filter as plain functions; the collectors forward to the
 * shared template, which wraps unmuted records as variants and appends them to the caller's list.
 */
#include "model/sources.h"

namespace tarrow {

AudioSource copy_audio_source(const AudioSource& source) { return source; }

void collect_active_madi_sources(const std::vector<MadiChannel>& channels, std::vector<AudioSource>& out) {
    collect_active_sources(channels, out);
}
void collect_active_aes_sources(const std::vector<AesChannel>& channels, std::vector<AudioSource>& out) {
    collect_active_sources(channels, out);
}
void collect_active_embedded_sources(const std::vector<EmbeddedChannel>& channels, std::vector<AudioSource>& out) {
    collect_active_sources(channels, out);
}

}  // namespace tarrow
