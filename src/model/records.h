#pragma once
// The records of one routing configuration: the six kinds of audio source,
// video channels with their embedded-audio slots, and video source groups.
// Plain values; copying a record copies everything it holds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarrow {

struct MadiChannel {
    uint32_t major = 0;  // stream number
    uint32_t minor = 0;  // channel (sequential) or pair (paired) number
    std::string side;    // empty when sequential, "L" or "R" when paired
    bool muted = false;  // the source is ignored
    std::string description;
    bool operator==(const MadiChannel&) const = default;
};

// Dante, Waves and Milan channels share one shape; the tag keeps the three
// kinds distinct types in the AudioSource variant.
template <int Tag>
struct IndexedChannel {
    uint32_t major = 0;  // group number
    uint32_t index = 0;  // channel number within the group
    bool muted = false;
    std::string description;
    bool operator==(const IndexedChannel&) const = default;
};
using DanteChannel = IndexedChannel<1>;
using WavesChannel = IndexedChannel<2>;
using MilanChannel = IndexedChannel<3>;

struct AesChannel {
    uint32_t pair = 0;
    std::string side;  // "L" or "R"
    bool muted = false;
    std::string description;
    bool operator==(const AesChannel&) const = default;
};

struct EmbeddedChannel {
    uint32_t group = 0;
    uint32_t index = 0;
    uint32_t group_size = 0;
    bool muted = false;
    std::string description;
    std::string group_name;
    bool operator==(const EmbeddedChannel&) const = default;
};

// The kinds in the order used everywhere: panels, lists, matrix rows, reports.
enum class SourceKind : uint8_t { Madi = 0, Dante, Waves, Milan, Aes, Embedded };
inline constexpr int kSourceKindCount = 6;

// One audio source of any kind, holding a full copy of its record. The
// variant index equals the SourceKind value.
using AudioSource =
    std::variant<MadiChannel, DanteChannel, WavesChannel, MilanChannel, AesChannel, EmbeddedChannel>;

inline SourceKind source_kind(const AudioSource& s) { return static_cast<SourceKind>(s.index()); }

// "MADI", "Dante", "Waves", "Milan", "AES", "Embedded"
const char* kind_word(SourceKind kind);
// "M", "D", "W", "Mi", "A", "E"
const char* short_kind_word(SourceKind kind);
// The variant names of the project file, by kind.
inline constexpr std::string_view kSourceVariantNames[kSourceKindCount] = {
    "Madi", "Dante", "Waves", "Milan", "Aes", "Embedded"};
inline std::string_view json_variant_name(SourceKind kind) { return kSourceVariantNames[static_cast<int>(kind)]; }

struct Uuid {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const Uuid&) const = default;
    auto operator<=>(const Uuid&) const = default;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

enum class VideoSourceType : uint8_t { SDI = 0, NDI, ST2110, ST2022 };
// The names the project file stores, by type.
inline constexpr std::string_view kVideoSourceTypeNames[] = {"SDI", "NDI", "ST2110", "ST2022"};
inline std::string_view stored_name(VideoSourceType t) { return kVideoSourceTypeNames[static_cast<int>(t)]; }
// "SDI", "NDI", "ST 2110", "ST 2022"
const char* shown_name(VideoSourceType t);

enum class BuzzResult : uint8_t { Pending = 0, Verified, Failed, Skipped };
// The names the project file stores, by result.
inline constexpr std::string_view kBuzzResultNames[] = {"Pending", "Verified", "Failed", "Skipped"};
inline std::string_view stored_name(BuzzResult r) { return kBuzzResultNames[static_cast<int>(r)]; }

// One embedded-audio slot of a video channel.
struct SdiAssignment {
    std::string name;
    std::optional<AudioSource> assigned;
    bool muted = false;
    bool confirmed = false;
    std::string notes;
    BuzzResult buzz_result = BuzzResult::Pending;
    std::string buzz_updated_at;
    bool operator==(const SdiAssignment&) const = default;
};

// One video channel (SDI, NDI, ST 2110 or ST 2022) with its slots.
struct SdiChannel {
    Uuid id;
    std::string name;
    uint32_t channel_number = 0;
    // Meant to equal assignments.size(), but a file may say otherwise: never
    // index or allocate by it, walk `assignments`.
    uint64_t embedded_audio_count = 0;
    std::vector<SdiAssignment> assignments;
    bool enabled = true;
    std::string location;
    VideoSourceType source_type = VideoSourceType::SDI;
    std::optional<Uuid> group_id;
    bool operator==(const SdiChannel&) const = default;
};

struct VideoSourceGroup {
    Uuid id;
    std::string name;
    std::string description;
    std::optional<Rgb> color;
    bool operator==(const VideoSourceGroup&) const = default;
};

}  // namespace tarrow
