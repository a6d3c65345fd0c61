#include "model/record_json.h"

#include <iterator>

#include "model/uuid.h"

namespace tarrow {

using json::Reader;
using json::RecordShape;
using json::Value;
using json::Writer;

// ---------------------------------------------------------------- writing

void write_madi_channel(const MadiChannel& channel, Writer& w) {
    w.begin_object();
    w.key("major");
    w.u64(channel.major);
    w.key("minor");
    w.u64(channel.minor);
    w.key("side");
    w.string(channel.side);
    w.key("muted");
    w.boolean(channel.muted);
    w.key("description");
    w.string(channel.description);
    w.end_object();
}

void write_aes_channel(const AesChannel& channel, Writer& w) {
    w.begin_object();
    w.key("pair");
    w.u64(channel.pair);
    w.key("side");
    w.string(channel.side);
    w.key("muted");
    w.boolean(channel.muted);
    w.key("description");
    w.string(channel.description);
    w.end_object();
}

void write_embedded_channel(const EmbeddedChannel& channel, Writer& w) {
    w.begin_object();
    w.key("group");
    w.u64(channel.group);
    w.key("index");
    w.u64(channel.index);
    w.key("group_size");
    w.u64(channel.group_size);
    w.key("muted");
    w.boolean(channel.muted);
    w.key("description");
    w.string(channel.description);
    w.key("group_name");
    w.string(channel.group_name);
    w.end_object();
}

void write_audio_source(const AudioSource& source, Writer& w) {
    w.begin_object();
    w.key(json_variant_name(source_kind(source)));
    std::visit(
        [&](const auto& record) {
            using T = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<T, MadiChannel>) write_madi_channel(record, w);
            else if constexpr (std::is_same_v<T, AesChannel>) write_aes_channel(record, w);
            else if constexpr (std::is_same_v<T, EmbeddedChannel>) write_embedded_channel(record, w);
            else write_dante_waves_milan_channel(record, w);
        },
        source);
    w.end_object();
}

namespace {

void json_write_field_video_source_type(const char* key, VideoSourceType type, Writer& w) {
    w.key(key);
    w.string(stored_name(type));
}

void json_write_field_buzz_result(const char* key, BuzzResult result, Writer& w) {
    w.key(key);
    w.string(stored_name(result));
}

}  // namespace

void write_uuid(const Uuid& id, Writer& w) {
    const UuidText text = uuid_text(id);
    w.string(std::string_view(text.data(), text.size()));
}

void write_sdi_assignment(const SdiAssignment& slot, Writer& w) {
    w.begin_object();
    w.key("name");
    w.string(slot.name);
    w.key("assigned");
    if (slot.assigned) write_audio_source(*slot.assigned, w);
    else w.null();
    w.key("muted");
    w.boolean(slot.muted);
    w.key("confirmed");
    w.boolean(slot.confirmed);
    w.key("notes");
    w.string(slot.notes);
    json_write_field_buzz_result("buzz_result", slot.buzz_result, w);
    w.key("buzz_updated_at");
    w.string(slot.buzz_updated_at);
    w.end_object();
}

void write_sdi_channel(const SdiChannel& channel, Writer& w) {
    w.begin_object();
    w.key("id");
    write_uuid(channel.id, w);
    w.key("name");
    w.string(channel.name);
    w.key("channel_number");
    w.u64(channel.channel_number);
    w.key("embedded_audio_count");
    w.u64(channel.embedded_audio_count);
    w.key("assignments");
    w.begin_array();
    for (const SdiAssignment& slot : channel.assignments) write_sdi_assignment(slot, w);
    w.end_array();
    w.key("enabled");
    w.boolean(channel.enabled);
    w.key("location");
    w.string(channel.location);
    json_write_field_video_source_type("source_type", channel.source_type, w);
    w.key("group_id");
    if (channel.group_id) write_uuid(*channel.group_id, w);
    else w.null();
    w.end_object();
}

void write_video_source_group(const VideoSourceGroup& group, Writer& w) {
    w.begin_object();
    w.key("id");
    write_uuid(group.id, w);
    w.key("name");
    w.string(group.name);
    w.key("description");
    w.string(group.description);
    w.key("color");
    if (group.color) {
        w.begin_array();
        w.u64(group.color->r);
        w.u64(group.color->g);
        w.u64(group.color->b);
        w.end_array();
    } else {
        w.null();
    }
    w.end_object();
}

// ---------------------------------------------------------------- reading

namespace {

constexpr std::string_view kMadiFields[] = {"major", "minor", "side", "muted", "description"};
constexpr RecordShape kMadiShape{"MadiChannel", kMadiFields, 5, 0b11111, 5};

constexpr std::string_view kIndexedFields[] = {"major", "index", "muted", "description"};
constexpr RecordShape kDanteShape{"DanteChannel", kIndexedFields, 4, 0b1111, 4};
constexpr RecordShape kWavesShape{"WavesChannel", kIndexedFields, 4, 0b1111, 4};
constexpr RecordShape kMilanShape{"MilanChannel", kIndexedFields, 4, 0b1111, 4};

constexpr std::string_view kAesFields[] = {"pair", "side", "muted", "description"};
constexpr RecordShape kAesShape{"AesChannel", kAesFields, 4, 0b1111, 4};

constexpr std::string_view kEmbeddedFields[] = {"group", "index", "group_size", "muted", "description", "group_name"};
constexpr RecordShape kEmbeddedShape{"EmbeddedChannel", kEmbeddedFields, 6, 0b11111, 5};

constexpr std::string_view kSlotFields[] = {"name",  "assigned",    "muted",          "confirmed",
                                            "notes", "buzz_result", "buzz_updated_at"};
// Object form: name and muted; the array form also needs `assigned` (null or a source).
constexpr RecordShape kSlotShape{"SdiAssignment", kSlotFields, 7, 0b101, 3};

constexpr std::string_view kChannelFields[] = {"id",      "name",     "channel_number", "embedded_audio_count",
                                               "assignments", "enabled", "location",   "source_type",
                                               "group_id"};
constexpr RecordShape kChannelShape{"SdiChannel", kChannelFields, 9, 0b111111, 6};

constexpr std::string_view kGroupFields[] = {"id", "name", "description", "color"};
constexpr RecordShape kGroupShape{"VideoSourceGroup", kGroupFields, 4, 0b11, 2};

template <int Tag>
bool read_indexed_channel(Reader& r, Value v, const RecordShape& shape, IndexedChannel<Tag>& out) {
    return json::read_record(r, v, shape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_u32(r, value, out.major);
            case 1: return json::read_u32(r, value, out.index);
            case 2: return json::read_bool(r, value, out.muted);
            default: return json::read_string(r, value, out.description);
        }
    });
}

// The kind of a variant name, or -1.
int match_audio_source_variant(std::string_view name) {
    for (int i = 0; i < kSourceKindCount; ++i)
        if (kSourceVariantNames[i] == name) return i;
    return -1;
}

template <class T, bool (*ReadRecord)(Reader&, Value, T&)>
bool read_source_as(Reader& r, Value v, std::optional<AudioSource>& out) {
    T record;
    if (!ReadRecord(r, v, record)) return false;
    out.emplace(std::move(record));
    return true;
}

bool read_audio_source_variant(Reader& r, std::string_view name, Value v, std::optional<AudioSource>& out) {
    switch (match_audio_source_variant(name)) {
        case 0: return read_source_as<MadiChannel, read_madi_channel>(r, v, out);
        case 1: return read_source_as<DanteChannel, read_dante_channel>(r, v, out);
        case 2: return read_source_as<WavesChannel, read_waves_channel>(r, v, out);
        case 3: return read_source_as<MilanChannel, read_milan_channel>(r, v, out);
        case 4: return read_source_as<AesChannel, read_aes_channel>(r, v, out);
        case 5: return read_source_as<EmbeddedChannel, read_embedded_channel>(r, v, out);
        default:
            return r.fail("unknown variant `" + std::string(name) +
                          "` of AudioSource, expected Madi, Dante, Waves, Milan, Aes or Embedded");
    }
}

}  // namespace

bool read_madi_channel(Reader& r, Value v, MadiChannel& out) {
    return json::read_record(r, v, kMadiShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_u32(r, value, out.major);
            case 1: return json::read_u32(r, value, out.minor);
            case 2: return json::read_string(r, value, out.side);
            case 3: return json::read_bool(r, value, out.muted);
            default: return json::read_string(r, value, out.description);
        }
    });
}

bool read_dante_channel(Reader& r, Value v, DanteChannel& out) { return read_indexed_channel(r, v, kDanteShape, out); }
bool read_waves_channel(Reader& r, Value v, WavesChannel& out) { return read_indexed_channel(r, v, kWavesShape, out); }
bool read_milan_channel(Reader& r, Value v, MilanChannel& out) { return read_indexed_channel(r, v, kMilanShape, out); }

bool read_aes_channel(Reader& r, Value v, AesChannel& out) {
    return json::read_record(r, v, kAesShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_u32(r, value, out.pair);
            case 1: return json::read_string(r, value, out.side);
            case 2: return json::read_bool(r, value, out.muted);
            default: return json::read_string(r, value, out.description);
        }
    });
}

bool read_embedded_channel(Reader& r, Value v, EmbeddedChannel& out) {
    return json::read_record(r, v, kEmbeddedShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_u32(r, value, out.group);
            case 1: return json::read_u32(r, value, out.index);
            case 2: return json::read_u32(r, value, out.group_size);
            case 3: return json::read_bool(r, value, out.muted);
            case 4: return json::read_string(r, value, out.description);
            default: return json::read_string(r, value, out.group_name);
        }
    });
}

bool read_optional_audio_source(Reader& r, Value v, std::optional<AudioSource>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    simdjson::dom::object object;
    if (v.get_object().get(object) != simdjson::SUCCESS)
        return r.fail("expected an AudioSource as a one-key object or null");
    auto member = object.begin();
    if (member == object.end()) return r.fail("expected an AudioSource, found an empty object");
    const simdjson::dom::key_value_pair first = *member;
    if (!read_audio_source_variant(r, first.key, first.value, out)) return r.in_field(first.key);
    if (++member != object.end()) {
        out.reset();
        return r.fail("an AudioSource object holds exactly one key");
    }
    return true;
}

bool read_video_source_type(Reader& r, Value v, VideoSourceType& out) {
    size_t index = 0;
    if (!json::read_unit_variant(r, v, kVideoSourceTypeNames, std::size(kVideoSourceTypeNames), "VideoSourceType",
                                 index))
        return false;
    out = static_cast<VideoSourceType>(index);
    return true;
}

bool read_buzz_result(Reader& r, Value v, BuzzResult& out) {
    size_t index = 0;
    if (!json::read_unit_variant(r, v, kBuzzResultNames, std::size(kBuzzResultNames), "BuzzResult", index))
        return false;
    out = static_cast<BuzzResult>(index);
    return true;
}

bool read_sdi_assignment(Reader& r, Value v, SdiAssignment& out) {
    return json::read_record(r, v, kSlotShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_string(r, value, out.name);
            case 1: return read_optional_audio_source(r, value, out.assigned);
            case 2: return json::read_bool(r, value, out.muted);
            case 3: return json::read_bool(r, value, out.confirmed);
            case 4: return json::read_string(r, value, out.notes);
            case 5: return read_buzz_result(r, value, out.buzz_result);
            default: return json::read_string(r, value, out.buzz_updated_at);
        }
    });
}

bool read_sdi_channel(Reader& r, Value v, SdiChannel& out) {
    return json::read_record(r, v, kChannelShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_uuid(r, value, out.id);
            case 1: return json::read_string(r, value, out.name);
            case 2: return json::read_u32(r, value, out.channel_number);
            case 3: return json::read_u64(r, value, out.embedded_audio_count);
            case 4: return json_visit_vec_sdi_assignments(r, value, out.assignments);
            case 5: return json::read_bool(r, value, out.enabled);
            case 6: return json::read_string(r, value, out.location);
            case 7: return read_video_source_type(r, value, out.source_type);
            default: return json::read_optional_uuid(r, value, out.group_id);
        }
    });
}

bool read_video_source_group(Reader& r, Value v, VideoSourceGroup& out) {
    return json::read_record(r, v, kGroupShape, [&](size_t field, Value value) {
        switch (field) {
            case 0: return json::read_uuid(r, value, out.id);
            case 1: return json::read_string(r, value, out.name);
            case 2: return json::read_string(r, value, out.description);
            default: return json::read_color(r, value, out.color);
        }
    });
}

bool json_visit_vec_sdi_channels(Reader& r, Value v, std::vector<SdiChannel>& out) {
    return json::read_list(r, v, out, read_sdi_channel);
}

bool json_visit_vec_sdi_assignments(Reader& r, Value v, std::vector<SdiAssignment>& out) {
    return json::read_list(r, v, out, read_sdi_assignment);
}

bool json_visit_vec_video_groups(Reader& r, Value v, std::vector<VideoSourceGroup>& out) {
    return json::read_list(r, v, out, read_video_source_group);
}

}  // namespace tarrow
