#pragma once
// The identity of an audio source, packed: its kind and the numbers (and side
// text) that make up its short label. Two sources have equal keys exactly when
// they have the same kind word and the same short label, so a slot's copy is
// matched to its list record without building any label text. Description,
// ignore flag, group name and group size take no part.

#include <cstddef>
#include <cstdint>
#include <string>

#include "records.h"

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

}  // namespace tarrow
