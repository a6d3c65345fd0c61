#pragma once
// The identity of an audio source, packed: its kind and the numbers (and side
// text) that make up its short label. Two sources have equal keys exactly when
// they have the same kind word and the same short label, so a slot's copy is
// matched to its list record without building any label text. Description,
// ignore flag, group name and group size take no part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/records.h"

namespace tarrow {

struct SourceKey {
    SourceKind kind = SourceKind::Madi;
    uint32_t first = 0;   // MADI/Dante/Waves/Milan major, AES pair, embedded group
    uint32_t second = 0;  // MADI minor, Dante/Waves/Milan/embedded index; 0 for AES
    std::string side;     // MADI and AES side as written ("", "L", "R" fit without allocating)
    bool operator==(const SourceKey&) const = default;
};

SourceKey source_key(const AudioSource& source);
SourceKey source_key(const MadiChannel& c);
SourceKey source_key(const DanteChannel& c);
SourceKey source_key(const WavesChannel& c);
SourceKey source_key(const MilanChannel& c);
SourceKey source_key(const AesChannel& c);
SourceKey source_key(const EmbeddedChannel& c);

struct SourceKeyHash {
    size_t operator()(const SourceKey& key) const noexcept;
};

// The numbers by which a copy is found among its kind's records where the
// numbers, not the label, decide (the routing check's ignore test, the
// reports): the key plus, for embedded sources, the group size.
struct SourceNumbers {
    SourceKey key;
    uint32_t group_size = 0;
    bool operator==(const SourceNumbers&) const = default;
};

template <class Record>
SourceNumbers source_numbers(const Record& c) {
    if constexpr (std::is_same_v<Record, EmbeddedChannel>) return {source_key(c), c.group_size};
    else return {source_key(c), 0};
}
SourceNumbers source_numbers(const AudioSource& source);

struct SourceNumbersHash {
    size_t operator()(const SourceNumbers& n) const noexcept {
        return SourceKeyHash{}(n.key) ^ (size_t{n.group_size} * 0x9E3779B97F4A7C15ull);
    }
};

}  // namespace tarrow
