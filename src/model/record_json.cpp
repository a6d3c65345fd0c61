/*
 * Gives each record inside a project file its JSON form. Plain records are described by constant
 * field tables, and the read_value and write_value overloads hand the matching table to the
 * generic walkers, which is how a channel leads on to its slots and a slot to its source.
 * Enumerations and the audio source have no table: they are matched by stored names whose position
 * gives the value or the variant alternative. Readers report failure by returning false with the
 * message left in the reader; writers keep theirs in the writer.
 */
#include "model/record_json.h"

#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "model/json_fields.h"

namespace tarrow {

using json::defaulted;
using json::field_table;
using json::Reader;
using json::required;
using json::Value;
using json::Writer;

// ---------------------------------------------------------------- tables

namespace {

// The strings are the keys in the file, independent of the member names, so renaming a member
// leaves the format alone. The order of the entries matters too: it is the order of the written
// keys and of the positions in the array form.
constexpr auto kMadiFields = field_table<MadiChannel>(
    "MadiChannel",
    required<&MadiChannel::major>("major"),
    required<&MadiChannel::minor>("minor"),
    required<&MadiChannel::side>("side"),
    required<&MadiChannel::muted>("muted"),
    required<&MadiChannel::description>("description"));

// Dante, Waves and Milan channels share one table under three record names.
template <class Channel>
constexpr auto indexed_fields(std::string_view record_name) {
    // Works for a record type that has these four members; another type fails to compile. Changing
    // an entry here changes the stored form of all three channel kinds at once.
    return field_table<Channel>(
        record_name,
        required<&Channel::major>("major"),
        required<&Channel::index>("index"),
        required<&Channel::muted>("muted"),
        required<&Channel::description>("description"));
}
constexpr auto kDanteFields = indexed_fields<DanteChannel>("DanteChannel");
constexpr auto kWavesFields = indexed_fields<WavesChannel>("WavesChannel");
constexpr auto kMilanFields = indexed_fields<MilanChannel>("MilanChannel");

// Picks the table at compile time from the channel type that the tag stands for. The result serves
// as a template argument below, so it has to be a constant expression.
template <int Tag>
constexpr const auto& indexed_fields_of() {
    using Channel = IndexedChannel<Tag>;
    if constexpr (std::is_same_v<Channel, DanteChannel>) return kDanteFields;
    else if constexpr (std::is_same_v<Channel, WavesChannel>) return kWavesFields;
    else {
        // Makes a further tag a compile error here instead of letting it fall through to the Milan
        // table.
        static_assert(std::is_same_v<Channel, MilanChannel>);
        return kMilanFields;
    }
}

constexpr auto kAesFields = field_table<AesChannel>(
    "AesChannel",
    required<&AesChannel::pair>("pair"),
    required<&AesChannel::side>("side"),
    required<&AesChannel::muted>("muted"),
    required<&AesChannel::description>("description"));

// group_name is the last entry and defaulted, so an array of the first five values is enough for
// this record.
constexpr auto kEmbeddedFields = field_table<EmbeddedChannel>(
    "EmbeddedChannel",
    required<&EmbeddedChannel::group>("group"),
    required<&EmbeddedChannel::index>("index"),
    required<&EmbeddedChannel::group_size>("group_size"),
    required<&EmbeddedChannel::muted>("muted"),
    required<&EmbeddedChannel::description>("description"),
    defaulted<&EmbeddedChannel::group_name>("group_name"));

// An object needs name and muted; the array form also holds `assigned`
// (null or a source), which comes before muted.
constexpr auto kSlotFields = field_table<SdiAssignment>(
    "SdiAssignment",
    required<&SdiAssignment::name>("name"),
    defaulted<&SdiAssignment::assigned>("assigned"),
    required<&SdiAssignment::muted>("muted"),
    defaulted<&SdiAssignment::confirmed>("confirmed"),
    defaulted<&SdiAssignment::notes>("notes"),
    defaulted<&SdiAssignment::buzz_result>("buzz_result"),
    defaulted<&SdiAssignment::buzz_updated_at>("buzz_updated_at"));

// The six required entries come first, so an array of six values is complete and the last three
// may be left off. The slots are read through the SdiAssignment overload, and each slot's source
// through the optional AudioSource one.
constexpr auto kChannelFields = field_table<SdiChannel>(
    "SdiChannel",
    required<&SdiChannel::id>("id"),
    required<&SdiChannel::name>("name"),
    required<&SdiChannel::channel_number>("channel_number"),
    required<&SdiChannel::embedded_audio_count>("embedded_audio_count"),
    required<&SdiChannel::assignments>("assignments"),
    required<&SdiChannel::enabled>("enabled"),
    defaulted<&SdiChannel::location>("location"),
    defaulted<&SdiChannel::source_type>("source_type"),
    defaulted<&SdiChannel::group_id>("group_id"));

// Two values, id and name, are the least that the array form can hold.
constexpr auto kGroupFields = field_table<VideoSourceGroup>(
    "VideoSourceGroup",
    required<&VideoSourceGroup::id>("id"),
    required<&VideoSourceGroup::name>("name"),
    defaulted<&VideoSourceGroup::description>("description"),
    defaulted<&VideoSourceGroup::color>("color"));

}  // namespace

// ---------------------------------------------------------------- records

bool read_value(Reader& r, Value v, MadiChannel& out) { return json::read_fields<kMadiFields>(r, v, out); }
// The header only declares this template, so other source files cannot instantiate it themselves
// and depend on the three instantiations that follow. A new indexed channel type needs its own
// line there, or its callers will not link.
template <int Tag>
bool read_value(Reader& r, Value v, IndexedChannel<Tag>& out) {
    return json::read_fields<indexed_fields_of<Tag>()>(r, v, out);
}
template bool read_value(Reader&, Value, DanteChannel&);
template bool read_value(Reader&, Value, WavesChannel&);
template bool read_value(Reader&, Value, MilanChannel&);
bool read_value(Reader& r, Value v, AesChannel& out) { return json::read_fields<kAesFields>(r, v, out); }
bool read_value(Reader& r, Value v, EmbeddedChannel& out) { return json::read_fields<kEmbeddedFields>(r, v, out); }
bool read_value(Reader& r, Value v, SdiAssignment& out) { return json::read_fields<kSlotFields>(r, v, out); }
bool read_value(Reader& r, Value v, SdiChannel& out) { return json::read_fields<kChannelFields>(r, v, out); }
bool read_value(Reader& r, Value v, VideoSourceGroup& out) { return json::read_fields<kGroupFields>(r, v, out); }

void write_value(const MadiChannel& channel, Writer& w) { json::write_fields<kMadiFields>(channel, w); }
template <int Tag>
void write_value(const IndexedChannel<Tag>& channel, Writer& w) {
    json::write_fields<indexed_fields_of<Tag>()>(channel, w);
}
// Needed for the same reason as the read instantiations; write_dante_waves_milan_channel in the
// header calls these from other source files.
template void write_value(const DanteChannel&, Writer&);
template void write_value(const WavesChannel&, Writer&);
template void write_value(const MilanChannel&, Writer&);
void write_value(const AesChannel& channel, Writer& w) { json::write_fields<kAesFields>(channel, w); }
void write_value(const EmbeddedChannel& channel, Writer& w) { json::write_fields<kEmbeddedFields>(channel, w); }
void write_value(const SdiAssignment& slot, Writer& w) { json::write_fields<kSlotFields>(slot, w); }
void write_value(const SdiChannel& channel, Writer& w) { json::write_fields<kChannelFields>(channel, w); }
void write_value(const VideoSourceGroup& group, Writer& w) { json::write_fields<kGroupFields>(group, w); }

// ---------------------------------------------------------------- enumerations

namespace {

// An enumeration by its stored names, which are in the order of its values.
template <class Enum, size_t Count>
bool read_enumeration(Reader& r, Value v, const std::string_view (&names)[Count], std::string_view enum_name,
                      Enum& out) {
    size_t index = 0;
    // `out` is assigned only after a match, so a refused value leaves it as it was.
    if (!json::read_unit_variant(r, v, names, Count, enum_name, index)) return false;
    // The cast holds only while the enumeration counts up from 0 without gaps in the order of the
    // names: a match on the second name gives index 1 and so the value 1. Inserting a value in one
    // place and not the other would make stored files read as different values.
    out = static_cast<Enum>(index);
    return true;
}

}  // namespace

bool read_value(Reader& r, Value v, VideoSourceType& out) {
    return read_enumeration(r, v, kVideoSourceTypeNames, "VideoSourceType", out);
}
bool read_value(Reader& r, Value v, BuzzResult& out) {
    return read_enumeration(r, v, kBuzzResultNames, "BuzzResult", out);
}

// An enumeration is stored as a string, never as its number. stored_name has to give the very
// names that the reader matches, or a saved file could not be opened again.
void write_value(VideoSourceType type, Writer& w) { w.string(stored_name(type)); }
void write_value(BuzzResult result, Writer& w) { w.string(stored_name(result)); }

// ---------------------------------------------------------------- audio source

// The file's variant names are in kind order, the order of AudioSource's
// alternatives.
static_assert(std::variant_size_v<AudioSource> == std::size(kSourceVariantNames));

namespace {

// The kind of a variant name, or -1.
int match_audio_source_variant(std::string_view name) {
    // The comparison is exact, including case, so "madi" does not match "Madi". The position found
    // is the kind.
    for (int i = 0; i < kSourceKindCount; ++i)
        if (kSourceVariantNames[i] == name) return i;
    return -1;
}

bool fail_unknown_variant(Reader& r, std::string_view name) {
    std::string what = "unknown variant `" + std::string(name) + "` of AudioSource, expected ";
    for (int i = 0; i < kSourceKindCount; ++i) {
        // Puts " or " before the last name and a comma before the others. With three names A, B
        // and C, i = 1 gives ", " as 2 < 3, and i = 2 gives " or " as 3 < 3 fails: "A, B or C".
        if (i > 0) what += i + 1 < kSourceKindCount ? ", " : " or ";
        what += kSourceVariantNames[i];
    }
    return r.fail(std::move(what));
}

// Reads the record of kind `kind` into `out`.
template <size_t... Kind>
bool read_audio_source_of_kind(Reader& r, int kind, Value v, std::optional<AudioSource>& out,
                               std::index_sequence<Kind...>) {
    // Takes the kind as a type, because the alternative to construct must be known at compile time
    // while `kind` is known only at run time.
    const auto read_as = [&]<size_t K>(std::integral_constant<size_t, K>) {
        std::variant_alternative_t<K, AudioSource> record;
        if (!read_value(r, v, record)) return false;
        // The record is read into a local first, so a failed read leaves `out` unchanged.
        // Emplacing by index, not by type, ties the result to the kind.
        out.emplace(std::in_place_index<K>, std::move(record));
        return true;
    };
    bool ok = false;
    // Turns the run-time kind into a compile-time one by testing the kinds in turn. For kind 2 the
    // tests for 0 and 1 fail, the third matches and reads, and the trailing `true` ends the search
    // even if that read failed. The outcome travels in `ok`, which stays false if no kind matches.
    static_cast<void>(
        ((static_cast<size_t>(kind) == Kind && (ok = read_as(std::integral_constant<size_t, Kind>{}), true)) || ...));
    return ok;
}

bool read_audio_source_variant(Reader& r, std::string_view name, Value v, std::optional<AudioSource>& out) {
    const int kind = match_audio_source_variant(name);
    // -1 must be caught here: further on it would match no kind and fail without a message in the
    // reader.
    if (kind < 0) return fail_unknown_variant(r, name);
    return read_audio_source_of_kind(r, kind, v, out, std::make_index_sequence<kSourceKindCount>{});
}

}  // namespace

bool read_value(Reader& r, Value v, std::optional<AudioSource>& out) {
    // null means that the slot has no source. It is a successful read and clears whatever `out`
    // held before.
    if (v.is_null()) {
        out.reset();
        return true;
    }
    simdjson::dom::object object;
    if (v.get_object().get(object) != simdjson::SUCCESS)
        return r.fail("expected an AudioSource as a one-key object or null");
    auto member = object.begin();
    // Checked before the iterator is dereferenced, as an empty object has no first member.
    if (member == object.end()) return r.fail("expected an AudioSource, found an empty object");
    const simdjson::dom::key_value_pair first = *member;
    // The key is added to the error in both cases, an unknown variant name and a fault inside the
    // record.
    if (!read_audio_source_variant(r, first.key, first.value, out)) return r.in_field(first.key);
    // Looks for a second member only after the first has been read. The parsed object keeps
    // repeated keys, so {"Madi": ..., "Madi": ...} is refused just like two different kinds.
    if (++member != object.end()) {
        // By now `out` holds the source of the first key; clearing it keeps a refused object from
        // leaving a source behind.
        out.reset();
        return r.fail("an AudioSource object holds exactly one key");
    }
    return true;
}

// Writes the form that the reader above accepts, for example {"Madi": {...}}. The key comes from
// the kind and the body from the type of the alternative, so the two agree only while the variant
// names are in the order of the alternatives.
void write_value(const AudioSource& source, Writer& w) {
    w.begin_object();
    w.key(json_variant_name(source_kind(source)));
    std::visit([&](const auto& record) { write_value(record, w); }, source);
    w.end_object();
}

// An empty source is written as null and not left out, so the key of a slot's source always has a
// value.
void write_value(const std::optional<AudioSource>& source, Writer& w) {
    if (source) write_value(*source, w);
    else w.null();
}

// ---------------------------------------------------------------- named forms

void write_madi_channel(const MadiChannel& channel, Writer& w) { write_value(channel, w); }
void write_aes_channel(const AesChannel& channel, Writer& w) { write_value(channel, w); }
void write_embedded_channel(const EmbeddedChannel& channel, Writer& w) { write_value(channel, w); }
// Takes a source that exists. A slot's source, which may be absent, goes through the optional
// overload instead.
void write_audio_source(const AudioSource& source, Writer& w) { write_value(source, w); }
void write_sdi_assignment(const SdiAssignment& slot, Writer& w) { write_value(slot, w); }
void write_sdi_channel(const SdiChannel& channel, Writer& w) { write_value(channel, w); }
void write_video_source_group(const VideoSourceGroup& group, Writer& w) { write_value(group, w); }

bool read_madi_channel(Reader& r, Value v, MadiChannel& out) { return read_value(r, v, out); }
// Dante, Waves and Milan channels resolve to the one template above, which selects the table by
// type.
bool read_dante_channel(Reader& r, Value v, DanteChannel& out) { return read_value(r, v, out); }
bool read_waves_channel(Reader& r, Value v, WavesChannel& out) { return read_value(r, v, out); }
bool read_milan_channel(Reader& r, Value v, MilanChannel& out) { return read_value(r, v, out); }
bool read_aes_channel(Reader& r, Value v, AesChannel& out) { return read_value(r, v, out); }
bool read_embedded_channel(Reader& r, Value v, EmbeddedChannel& out) { return read_value(r, v, out); }
// Unlike the plain record readers, this one also succeeds on null, so a caller must test `out`
// before using the source.
bool read_optional_audio_source(Reader& r, Value v, std::optional<AudioSource>& out) { return read_value(r, v, out); }
bool read_video_source_type(Reader& r, Value v, VideoSourceType& out) { return read_value(r, v, out); }
bool read_buzz_result(Reader& r, Value v, BuzzResult& out) { return read_value(r, v, out); }
bool read_sdi_assignment(Reader& r, Value v, SdiAssignment& out) { return read_value(r, v, out); }
bool read_sdi_channel(Reader& r, Value v, SdiChannel& out) { return read_value(r, v, out); }
bool read_video_source_group(Reader& r, Value v, VideoSourceGroup& out) { return read_value(r, v, out); }

// The qualified call goes to the generic list reader in json, since the overloads in this file
// each read a single value.
bool json_visit_vec_sdi_channels(Reader& r, Value v, std::vector<SdiChannel>& out) {
    return json::read_value(r, v, out);
}
bool json_visit_vec_sdi_assignments(Reader& r, Value v, std::vector<SdiAssignment>& out) {
    return json::read_value(r, v, out);
}
bool json_visit_vec_video_groups(Reader& r, Value v, std::vector<VideoSourceGroup>& out) {
    return json::read_value(r, v, out);
}

}  // namespace tarrow
