#pragma once
// JSON form of the records inside a project file: audio sources, the
// optional source of a slot, video channels, slots and video source groups.
// Writers write one record at the writer's position; readers read one value
// and report failures through the reader. Each record's fields are listed
// once, in its field table (record_json.cpp), which both of them walk.

#include <optional>
#include <vector>

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/records.h"

namespace tarrow {

void write_madi_channel(const MadiChannel& channel, json::Writer& w);
template <int Tag>
void write_dante_waves_milan_channel(const IndexedChannel<Tag>& channel, json::Writer& w) {
    write_value(channel, w);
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

// The same readers and writers under the names that field tables call (see
// model/json_fields.h), one pair per record or value of the file.
bool read_value(json::Reader& r, json::Value v, MadiChannel& out);
template <int Tag>
bool read_value(json::Reader& r, json::Value v, IndexedChannel<Tag>& out);
bool read_value(json::Reader& r, json::Value v, AesChannel& out);
bool read_value(json::Reader& r, json::Value v, EmbeddedChannel& out);
bool read_value(json::Reader& r, json::Value v, std::optional<AudioSource>& out);
bool read_value(json::Reader& r, json::Value v, VideoSourceType& out);
bool read_value(json::Reader& r, json::Value v, BuzzResult& out);
bool read_value(json::Reader& r, json::Value v, SdiAssignment& out);
bool read_value(json::Reader& r, json::Value v, SdiChannel& out);
bool read_value(json::Reader& r, json::Value v, VideoSourceGroup& out);

void write_value(const MadiChannel& channel, json::Writer& w);
template <int Tag>
void write_value(const IndexedChannel<Tag>& channel, json::Writer& w);
void write_value(const AesChannel& channel, json::Writer& w);
void write_value(const EmbeddedChannel& channel, json::Writer& w);
void write_value(const AudioSource& source, json::Writer& w);
void write_value(const std::optional<AudioSource>& source, json::Writer& w);
void write_value(VideoSourceType type, json::Writer& w);
void write_value(BuzzResult result, json::Writer& w);
void write_value(const SdiAssignment& slot, json::Writer& w);
void write_value(const SdiChannel& channel, json::Writer& w);
void write_value(const VideoSourceGroup& group, json::Writer& w);

}  // namespace tarrow
