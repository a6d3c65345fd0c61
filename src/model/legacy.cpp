#include "model/legacy.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <unordered_map>

#include "model/json_fields.h"
#include "model/project_file.h"
#include "model/time_text.h"
#include "model/uuid.h"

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
    required<&LegacySdiChannel::max_audio_channels>("max_audio_channels"));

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

// The name of slot k (from 1) of a converted channel.
std::string slot_name(size_t k) { return "Embedded " + std::to_string(k); }

// The fewest bytes that one slot of a converted channel adds to the saved
// file: an empty slot named as the first (no slot's name is shorter), as the
// writer lays it out, measured once as the first and as a further slot of a
// channel.
uint64_t saved_slot_bytes_at_least() {
    static const uint64_t bytes = [] {
        NewAudioConfiguration config;
        config.sdi_channels.resize(1);
        std::vector<SdiAssignment>& slots = config.sdi_channels[0].assignments;
        const uint64_t none = pretty_configuration_size(config);
        slots.push_back({.name = slot_name(1)});
        const uint64_t one = pretty_configuration_size(config);
        slots.push_back({.name = slot_name(1)});
        const uint64_t two = pretty_configuration_size(config);
        return std::min(one - none, two - one);
    }();
    return bytes;
}

// A lower bound of what the project converted from `record` saves to,
// counted from its slots alone: each slot's fields, and for a slot naming a MADI channel that channel's
// description (a slot holding a source writes it in place of a null, and
// escaping only lengthens it). Counting stops soon after passing `limit`.
uint64_t converted_size_at_least(const RoutingConfiguration& record, const MadiPositions& positions, uint64_t limit) {
    const uint64_t slot_bytes = saved_slot_bytes_at_least();
    uint64_t bytes = 0;
    for (const LegacySdiChannel& channel : record.sdi_channels) {
        bytes += uint64_t{channel.max_audio_channels} * slot_bytes;
        for_each_named_madi(channel, positions, [&](size_t, size_t position) {
            bytes += record.madi_channels[position].description.size();
        });
        if (bytes > limit) break;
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

Result<ConvertedConfiguration> convert_legacy_configuration(RoutingConfiguration record, uint64_t max_saved_bytes) {
    const MadiPositions madi_positions = first_madi_positions(record);
    if (converted_size_at_least(record, madi_positions, max_saved_bytes) > max_saved_bytes)
        return Error{"the converted project would save to more than " + std::to_string(max_saved_bytes) + " bytes"};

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

    out.sdi_channels.reserve(record.sdi_channels.size());
    for (const LegacySdiChannel& legacy : record.sdi_channels) {
        SdiChannel channel;
        channel.id = legacy.id;
        channel.name = legacy.name;
        channel.channel_number = legacy.channel_number;
        channel.embedded_audio_count = legacy.max_audio_channels;
        channel.assignments.resize(legacy.max_audio_channels);
        for (size_t k = 0; k < channel.assignments.size(); ++k) channel.assignments[k].name = slot_name(k + 1);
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
