/*
 * Packs the identifying fields of each record kind into one comparable key and hashes it. A
 * variant source is visited and passed to the overload for the record it holds, so a slot's copy
 * and its list record meet on the same key.
 */
#include "model/source_key.h"

#include <functional>
#include <string_view>

namespace tarrow {

SourceKey source_key(const MadiChannel& c) { return {SourceKind::Madi, c.major, c.minor, c.side}; }
SourceKey source_key(const DanteChannel& c) { return {SourceKind::Dante, c.major, c.index, {}}; }
SourceKey source_key(const WavesChannel& c) { return {SourceKind::Waves, c.major, c.index, {}}; }
SourceKey source_key(const MilanChannel& c) { return {SourceKind::Milan, c.major, c.index, {}}; }
// Pair 3, side "L" becomes {Aes, 3, 0, "L"}.
SourceKey source_key(const AesChannel& c) { return {SourceKind::Aes, c.pair, 0, c.side}; }
SourceKey source_key(const EmbeddedChannel& c) { return {SourceKind::Embedded, c.group, c.index, {}}; }

SourceKey source_key(const AudioSource& source) {
    return std::visit([](const auto& c) { return source_key(c); }, source);
}

SourceNumbers source_numbers(const AudioSource& source) {
    return std::visit([](const auto& c) { return source_numbers(c); }, source);
}

size_t SourceKeyHash::operator()(const SourceKey& key) const noexcept {
    // 64-bit mix of the packed numbers; the side is almost always "", "L" or "R".
    uint64_t h = (uint64_t{key.first} << 32 | key.second) * 0x9E3779B97F4A7C15ull;
    // Dante 1/2 and Waves 1/2 pack to the same number; the kind tells them apart.
    h ^= static_cast<uint64_t>(key.kind) * 0xC2B2AE3D27D4EB4Full;
    if (!key.side.empty()) h ^= std::hash<std::string_view>{}(key.side) * 0x165667B19E3779F9ull;
    // Multiplication carries only upwards, so `first`, packed in the high half, reaches the low
    // bits only through this shift.
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

}  // namespace tarrow
