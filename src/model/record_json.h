#pragma once
// JSON form of the records inside a project file: audio sources, the
// optional source of a slot, video channels, slots and video source groups.
// Writers write one record at the writer's position; readers read one value
// and report failures through the reader.

#include <optional>
#include <vector>

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/records.h"

namespace tarrow {

// A UUID as its 36-character text.
void write_uuid(const Uuid& id, json::Writer& w);
void write_madi_channel(const MadiChannel& channel, json::Writer& w);
template <int Tag>
void write_dante_waves_milan_channel(const IndexedChannel<Tag>& channel, json::Writer& w) {
    w.begin_object();
    w.key("major");
    w.u64(channel.major);
    w.key("index");
    w.u64(channel.index);
    w.key("muted");
    w.boolean(channel.muted);
    w.key("description");
    w.string(channel.description);
    w.end_object();
}
void write_aes_channel(const AesChannel& channel, json::Writer& w);
void write_embedded_channel(const EmbeddedChannel& channel, json::Writer& w);
// The one-key object of the kind's variant name and the record.
void write_audio_source(const AudioSource& source, json::Writer& w);
void write_sdi_assignment(const SdiAssignment& slot, json::Writer& w);
void write_sdi_channel(const SdiChannel& channel, json::Writer& w);
void write_video_source_group(const VideoSourceGroup& group, json::Writer& w);

bool read_madi_channel(json::Reader& r, json::Value v, MadiChannel& out);
bool read_dante_channel(json::Reader& r, json::Value v, DanteChannel& out);
bool read_waves_channel(json::Reader& r, json::Value v, WavesChannel& out);
bool read_milan_channel(json::Reader& r, json::Value v, MilanChannel& out);
bool read_aes_channel(json::Reader& r, json::Value v, AesChannel& out);
bool read_embedded_channel(json::Reader& r, json::Value v, EmbeddedChannel& out);
// null, or a one-key object of a variant name ("Madi", "Dante", ...) and its record.
bool read_optional_audio_source(json::Reader& r, json::Value v, std::optional<AudioSource>& out);

bool read_video_source_type(json::Reader& r, json::Value v, VideoSourceType& out);
bool read_buzz_result(json::Reader& r, json::Value v, BuzzResult& out);
bool read_sdi_assignment(json::Reader& r, json::Value v, SdiAssignment& out);
bool read_sdi_channel(json::Reader& r, json::Value v, SdiChannel& out);
bool read_video_source_group(json::Reader& r, json::Value v, VideoSourceGroup& out);

bool json_visit_vec_sdi_channels(json::Reader& r, json::Value v, std::vector<SdiChannel>& out);
bool json_visit_vec_sdi_assignments(json::Reader& r, json::Value v, std::vector<SdiAssignment>& out);
bool json_visit_vec_video_groups(json::Reader& r, json::Value v, std::vector<VideoSourceGroup>& out);

}  // namespace tarrow
