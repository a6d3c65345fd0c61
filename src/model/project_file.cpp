#include "model/project_file.h"

#include <exception>

#include "model/record_json.h"

namespace tarrow {

using json::Reader;
using json::RecordShape;
using json::Value;
using json::Writer;

namespace {

// Watches the text while the lists are written, after each record: tells the
// writing to stop once the text is longer than the limit. When only the
// length is wanted (`drain`), it empties the buffer from time to time.
class TextWatch {
public:
    TextWatch(std::string& out, uint64_t limit, bool drain) : out_(out), limit_(limit), drain_(drain) {}

    // False once the text is longer than the limit.
    bool step() {
        if (drain_ && out_.size() >= kDrainBytes) {
            emptied_ += out_.size();
            out_.clear();
        }
        return length() <= limit_;
    }
    uint64_t length() const { return emptied_ + out_.size(); }

private:
    static constexpr size_t kDrainBytes = size_t{64} << 10;
    std::string& out_;
    uint64_t limit_;
    bool drain_;
    uint64_t emptied_ = 0;
};

template <class T>
bool write_field_list(const char* key, const std::vector<T>& list, Writer& w, void (*write_one)(const T&, Writer&),
                      TextWatch& watch) {
    w.key(key);
    w.begin_array();
    for (const T& item : list) {
        write_one(item, w);
        if (!watch.step()) return false;
    }
    w.end_array();
    return true;
}

// False when the writing stopped at the limit of `watch`.
bool write_new_audio_configuration(const NewAudioConfiguration& c, Writer& w, TextWatch& watch) {
    w.begin_object();
    w.key("name");
    w.string(c.name);
    w.key("version");
    w.string(c.version);
    w.key("author");
    w.string(c.author);
    w.key("buzz_out_completed_by");
    w.string(c.buzz_out_completed_by);
    w.key("buzz_out_completed_at");
    w.string(c.buzz_out_completed_at);
    const bool within = watch.step() &&
                        write_field_list("madi_channels", c.madi_channels, w, write_madi_channel, watch) &&
                        write_field_list("dante_channels", c.dante_channels, w, write_dante_waves_milan_channel<1>,
                                         watch) &&
                        write_field_list("waves_channels", c.waves_channels, w, write_dante_waves_milan_channel<2>,
                                         watch) &&
                        write_field_list("milan_channels", c.milan_channels, w, write_dante_waves_milan_channel<3>,
                                         watch) &&
                        write_field_list("aes_channels", c.aes_channels, w, write_aes_channel, watch) &&
                        write_field_list("embedded_channels", c.embedded_channels, w, write_embedded_channel, watch) &&
                        write_field_list("sdi_channels", c.sdi_channels, w, write_sdi_channel, watch) &&
                        write_field_list("video_groups", c.video_groups, w, write_video_source_group, watch);
    if (!within) return false;
    w.key("created_at");
    w.string(c.created_at);
    w.key("modified_at");
    w.string(c.modified_at);
    w.end_object();
    return watch.step();
}

constexpr std::string_view kRootFields[] = {
    "name",          "version",        "author",         "buzz_out_completed_by", "buzz_out_completed_at",
    "madi_channels", "dante_channels", "waves_channels", "milan_channels",        "aes_channels",
    "embedded_channels", "sdi_channels", "video_groups", "created_at",            "modified_at"};
// Required: name, version, madi_channels, sdi_channels; the array form runs
// at least up to sdi_channels.
constexpr RecordShape kRootShape{"NewAudioConfiguration", kRootFields, 15,
                                 (1u << 0) | (1u << 1) | (1u << 5) | (1u << 11), 12};

template <class T>
bool read_records(Reader& r, Value v, std::vector<T>& out, bool (*read_one)(Reader&, Value, T&)) {
    return json::read_list(r, v, out, read_one);
}

bool read_new_audio_configuration(Reader& r, Value v, NewAudioConfiguration& out) {
    return json::read_record(r, v, kRootShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_string(r, value, out.name);
            case 1: return json::read_string(r, value, out.version);
            case 2: return json::read_string(r, value, out.author);
            case 3: return json::read_string(r, value, out.buzz_out_completed_by);
            case 4: return json::read_string(r, value, out.buzz_out_completed_at);
            case 5: return read_records(r, value, out.madi_channels, read_madi_channel);
            case 6: return read_records(r, value, out.dante_channels, read_dante_channel);
            case 7: return read_records(r, value, out.waves_channels, read_waves_channel);
            case 8: return read_records(r, value, out.milan_channels, read_milan_channel);
            case 9: return read_records(r, value, out.aes_channels, read_aes_channel);
            case 10: return read_records(r, value, out.embedded_channels, read_embedded_channel);
            case 11: return json_visit_vec_sdi_channels(r, value, out.sdi_channels);
            case 12: return json_visit_vec_video_groups(r, value, out.video_groups);
            case 13: return json::read_string(r, value, out.created_at);
            default: return json::read_string(r, value, out.modified_at);
        }
    });
}

}  // namespace

Result<std::string> json_to_string_pretty_configuration(const NewAudioConfiguration& config, uint64_t max_bytes) {
    try {
        std::string out;
        out.reserve(128);
        Writer writer(out);
        TextWatch watch(out, max_bytes, false);
        write_new_audio_configuration(config, writer, watch);
        if (Status status = writer.status(); !status) return Error{status.error()};
        return out;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

uint64_t pretty_configuration_size(const NewAudioConfiguration& config, uint64_t limit) {
    std::string out;
    Writer writer(out);
    TextWatch watch(out, limit, true);
    write_new_audio_configuration(config, writer, watch);
    return watch.length();
}

Result<NewAudioConfiguration> json_from_str_new_audio_configuration(std::string_view text) {
    try {
        Reader reader;
        if (!reader.parse(text)) return reader.error();
        NewAudioConfiguration config;
        if (!read_new_audio_configuration(reader, reader.root(), config)) return reader.error();
        return config;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

}  // namespace tarrow
