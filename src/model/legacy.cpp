#include "legacy.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <unordered_map>

#include "model/json_fields.h"
#include "time_text.h"
#include "uuid.h"

namespace tarrow {

using json::defaulted;
using json::field_table;
using json::Reader;
using json::required;
using json::Value;

RoutingConfiguration new_configuration() {
    RoutingConfiguration header;
    header.name = "New Configuration";
    header.created_at = current_time_text();
    header.modified_at = current_time_text();
    return header;
}

namespace {

// No real legacy channel has anywhere near this many slots; a larger count
// would make the conversion allocate without bound, so such a file is
// refused as invalid. The total over all channels is bounded for the same
// reason.
constexpr uint32_t kMaxLegacySlotsPerChannel = 65536;
constexpr uint64_t kMaxLegacySlotsInFile = 1u << 20;
// Each slot that names a MADI channel holds a copy of its description, so a
// small file can name one long description from many slots. The records and
// texts that the conversion makes stay within this much memory; whether the
// result can be saved again is checked where it is loaded.
constexpr uint64_t kMaxLegacyConversionBytes = uint64_t{128} << 20;

// A slot count beyond kMaxLegacySlotsPerChannel is refused where it is read.
bool read_slot_count(Reader& r, Value v, uint32_t& out) {
    if (!json::read_u32(r, v, out)) return false;
    if (out > kMaxLegacySlotsPerChannel)
        return r.fail("max_audio_channels " + std::to_string(out) + " exceeds " +
                      std::to_string(kMaxLegacySlotsPerChannel));
    return true;
}

constexpr auto kAudioChannelFields = field_table<AudioChannel>(
    "AudioChannel",
    required<&AudioChannel::id>("id"),
    required<&AudioChannel::name>("name"),
    required<&AudioChannel::description>("description"),
    required<&AudioChannel::enabled>("enabled"));

constexpr auto kLegacySdiFields = field_table<LegacySdiChannel>(
    "LegacySdiChannel",
    required<&LegacySdiChannel::id>("id"),
    required<&LegacySdiChannel::name>("name"),
    required<&LegacySdiChannel::channel_number>("channel_number"),
    required<&LegacySdiChannel::assigned_audio_channels>("assigned_audio_channels"),
    required<&LegacySdiChannel::max_audio_channels, read_slot_count>("max_audio_channels"));

constexpr auto kLegacyRootFields = field_table<RoutingConfiguration>(
    "RoutingConfiguration",
    required<&RoutingConfiguration::name>("name"),
    defaulted<&RoutingConfiguration::author>("author"),
    defaulted<&RoutingConfiguration::buzz_out_completed_by>("buzz_out_completed_by"),
    defaulted<&RoutingConfiguration::buzz_out_completed_at>("buzz_out_completed_at"),
    required<&RoutingConfiguration::madi_channels>("madi_channels"),
    required<&RoutingConfiguration::aes_channels>("aes_channels"),
    required<&RoutingConfiguration::sdi_channels>("sdi_channels"),
    required<&RoutingConfiguration::created_at>("created_at"),
    required<&RoutingConfiguration::modified_at>("modified_at"));

}  // namespace

// The readers that the lists of the legacy root find by their record type;
// outside the unnamed namespace so that the field walker can find them.
static bool read_value(Reader& r, Value v, AudioChannel& out) {
    return json::read_fields<kAudioChannelFields>(r, v, out);
}
static bool read_value(Reader& r, Value v, LegacySdiChannel& out) {
    return json::read_fields<kLegacySdiFields>(r, v, out);
}

namespace {

// Position of the first legacy MADI channel with each id: the one a slot names.
using MadiPositions = std::unordered_map<Uuid, size_t, UuidHash>;

MadiPositions first_madi_positions(const RoutingConfiguration& record) {
    MadiPositions positions;
    positions.reserve(record.madi_channels.size());
    for (size_t i = 0; i < record.madi_channels.size(); ++i) positions.emplace(record.madi_channels[i].id, i);
    return positions;
}

// Calls found(k, position) for each slot k (from 1) of `channel` whose id
// names a legacy MADI channel, with the position of that channel.
template <class Found>
void for_each_named_madi(const LegacySdiChannel& channel, const MadiPositions& positions, Found found) {
    const size_t named = std::min<size_t>(channel.assigned_audio_channels.size(), channel.max_audio_channels);
    for (size_t k = 0; k < named; ++k) {
        const auto position = positions.find(channel.assigned_audio_channels[k]);
        if (position != positions.end()) found(k + 1, position->second);
    }
}

// Bytes of the records and texts that converting `record` makes.
uint64_t conversion_bytes(const RoutingConfiguration& record) {
    uint64_t bytes = 0;
    for (const AudioChannel& channel : record.madi_channels) bytes += sizeof(MadiChannel) + channel.description.size();
    for (const AudioChannel& channel : record.aes_channels) bytes += sizeof(AesChannel) + channel.description.size();
    const MadiPositions positions = first_madi_positions(record);
    for (const LegacySdiChannel& channel : record.sdi_channels) {
        bytes += sizeof(SdiChannel) + channel.name.size();
        // A slot's name ("Embedded " and its number) fits in the record itself.
        bytes += uint64_t{channel.max_audio_channels} * sizeof(SdiAssignment);
        for_each_named_madi(channel, positions, [&](size_t, size_t position) {
            bytes += record.madi_channels[position].description.size();
        });
    }
    return bytes;
}

}  // namespace

Result<RoutingConfiguration> read_routing_configuration(std::string_view text) {
    try {
        Reader reader;
        if (!reader.parse(text)) return reader.error();
        RoutingConfiguration record;
        if (!json::read_fields<kLegacyRootFields>(reader, reader.root(), record)) return reader.error();
        uint64_t total_slots = 0;
        for (const LegacySdiChannel& channel : record.sdi_channels) total_slots += channel.max_audio_channels;
        if (total_slots > kMaxLegacySlotsInFile)
            return Error{"the legacy video channels hold " + std::to_string(total_slots) + " slots, more than " +
                         std::to_string(kMaxLegacySlotsInFile)};
        if (const uint64_t bytes = conversion_bytes(record); bytes > kMaxLegacyConversionBytes)
            return Error{"converting the file would make " + std::to_string(bytes) + " bytes, more than " +
                         std::to_string(kMaxLegacyConversionBytes)};
        return record;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

uint32_t legacy_madi_channel_number(std::string_view name, size_t position) {
    const uint32_t by_position = static_cast<uint32_t>(position + 1);
    if (name.find("MADI Ch") == std::string_view::npos) return by_position;
    std::string rest;
    rest.reserve(name.size());
    constexpr std::string_view marker = "MADI Ch ";
    size_t pos = 0;
    while (true) {
        const size_t found = name.find(marker, pos);
        rest.append(name.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
        if (found == std::string_view::npos) break;
        pos = found + marker.size();
    }
    std::string_view digits = rest;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return by_position;
    for (char c : digits)
        if (c < '0' || c > '9') return by_position;
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return by_position;
    // Channel numbers count from 1; a 0 has no place in the pairing.
    if (number == 0) return by_position;
    return number;
}

ConvertedConfiguration convert_legacy_configuration(RoutingConfiguration record) {
    ConvertedConfiguration out;
    record.modified_at = current_time_text();

    out.madi_channels.reserve(record.madi_channels.size());
    for (size_t i = 0; i < record.madi_channels.size(); ++i) {
        const AudioChannel& legacy = record.madi_channels[i];
        const uint32_t n = legacy_madi_channel_number(legacy.name, i);
        MadiChannel channel;
        channel.major = 1;
        channel.minor = (n - 1) / 2 + 1;
        channel.side = n % 2 == 1 ? "L" : "R";
        channel.muted = !legacy.enabled;
        channel.description = legacy.description;
        out.madi_channels.push_back(std::move(channel));
    }

    const MadiPositions madi_positions = first_madi_positions(record);

    out.sdi_channels.reserve(record.sdi_channels.size());
    for (const LegacySdiChannel& legacy : record.sdi_channels) {
        SdiChannel channel;
        channel.id = legacy.id;
        channel.name = legacy.name;
        channel.channel_number = legacy.channel_number;
        channel.embedded_audio_count = legacy.max_audio_channels;
        channel.assignments.resize(legacy.max_audio_channels);
        for (uint32_t k = 1; k <= legacy.max_audio_channels; ++k)
            channel.assignments[k - 1].name = "Embedded " + std::to_string(k);
        for_each_named_madi(legacy, madi_positions, [&](size_t k, size_t position) {
            channel.assignments[k - 1].assigned = AudioSource{out.madi_channels[position]};
        });
        out.sdi_channels.push_back(std::move(channel));
    }

    out.aes_channels.reserve(record.aes_channels.size());
    for (size_t k = 0; k < record.aes_channels.size(); ++k) {
        const AudioChannel& legacy = record.aes_channels[k];
        AesChannel channel;
        channel.pair = static_cast<uint32_t>(k / 2 + 1);
        channel.side = k % 2 == 0 ? "L" : "R";
        channel.muted = !legacy.enabled;
        channel.description = legacy.description;
        out.aes_channels.push_back(std::move(channel));
    }

    out.header = std::move(record);
    return out;
}

}  // namespace tarrow
