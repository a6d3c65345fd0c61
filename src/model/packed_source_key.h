#pragma once
// Packed source identities for lookups over every source and slot of a
// configuration. A packed key holds a source's kind, its side text as a small
// code, the two numbers of its short label and, for the numbers identity of
// embedded sources, the group size. Two keys from one packer are equal exactly
// when source_key() (or source_numbers()) of the two sources are equal; sides
// other than "", "L" and "R" get codes of their own for the life of the packer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/records.h"

namespace tarrow {

// Sixteen bytes, passed in registers.
struct PackedSourceKey {
    // Kind (3 bits) and side code: 0 "", 1 "L", 2 "R", then other sides (room
    // for 2^29 of them, more than one configuration can hold in memory).
    uint32_t kind_side = 0;
    uint32_t group_size = 0;  // embedded numbers identity only
    uint32_t first = 0;       // major, pair or group
    uint32_t second = 0;      // minor or index; 0 for AES
    SourceKind kind() const { return static_cast<SourceKind>(kind_side & 7); }
    uint32_t side() const { return kind_side >> 3; }
    bool operator==(const PackedSourceKey&) const = default;
};

class SourceKeyPacker {
public:
    // Kind word and short label (description, ignore flag, group size and
    // group name take no part).
    PackedSourceKey key(const MadiChannel& c) { return pack(SourceKind::Madi, side_code(c.side), 0, c.major, c.minor); }
    template <int Tag>
    PackedSourceKey key(const IndexedChannel<Tag>& c) {
        return pack(static_cast<SourceKind>(Tag), 0, 0, c.major, c.index);
    }
    PackedSourceKey key(const AesChannel& c) { return pack(SourceKind::Aes, side_code(c.side), 0, c.pair, 0); }
    PackedSourceKey key(const EmbeddedChannel& c) { return pack(SourceKind::Embedded, 0, 0, c.group, c.index); }
    PackedSourceKey key(const AudioSource& source) {
        switch (source_kind(source)) {
            case SourceKind::Madi: return key(*std::get_if<MadiChannel>(&source));
            case SourceKind::Dante: return key(*std::get_if<DanteChannel>(&source));
            case SourceKind::Waves: return key(*std::get_if<WavesChannel>(&source));
            case SourceKind::Milan: return key(*std::get_if<MilanChannel>(&source));
            case SourceKind::Aes: return key(*std::get_if<AesChannel>(&source));
            case SourceKind::Embedded: break;
        }
        return key(*std::get_if<EmbeddedChannel>(&source));
    }

    // The numbers by which a copy is found among its kind's records: the key
    // plus, for embedded sources, the group size.
    template <class Record>
    PackedSourceKey numbers(const Record& c) {
        return key(c);
    }
    PackedSourceKey numbers(const EmbeddedChannel& c) {
        return pack(SourceKind::Embedded, 0, c.group_size, c.group, c.index);
    }
    PackedSourceKey numbers(const AudioSource& source);

private:
    static PackedSourceKey pack(SourceKind kind, uint32_t side, uint32_t group_size, uint32_t first, uint32_t second) {
        return {static_cast<uint32_t>(kind) | side << 3, group_size, first, second};
    }
    uint32_t side_code(const std::string& side) {
        if (side.empty()) return 0;
        if (side.size() == 1 && side[0] == 'L') return 1;
        if (side.size() == 1 && side[0] == 'R') return 2;
        return other_side_code(side);
    }
    uint32_t other_side_code(const std::string& side);

    std::unordered_map<std::string, uint32_t> other_sides_;
};

// Open-addressing hash table from packed keys to values; the first value
// stored under a key stays.
template <class Value>
class PackedSourceTable {
public:
    explicit PackedSourceTable(size_t expected_keys = 0) { allocate(expected_keys); }

    // Stores the value unless the key is there already; returns the value
    // under the key and whether this call stored it.
    std::pair<Value&, bool> try_emplace(PackedSourceKey key, Value value);
    const Value* find(PackedSourceKey key) const;

private:
    struct Entry {
        bool used = false;
        PackedSourceKey key;
        Value value{};
    };
    size_t home_of(PackedSourceKey key) const;
    void allocate(size_t expected_keys);
    void grow();

    std::vector<Entry> entries_;
    size_t used_ = 0;
    size_t mask_ = 0;
};

// ---- Implementation ----


template <class Value>
size_t PackedSourceTable<Value>::home_of(PackedSourceKey key) const {
    // The finaliser of MurmurHash3 over the key's two packed words.
    const auto mix = [](uint64_t x) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return x;
    };
    const uint64_t high = uint64_t{key.kind_side} | uint64_t{key.group_size} << 32;
    const uint64_t low = uint64_t{key.first} << 32 | key.second;
    return static_cast<size_t>(mix(low ^ mix(high))) & mask_;
}

template <class Value>
void PackedSourceTable<Value>::allocate(size_t expected_keys) {
    // At most half full.
    size_t capacity = 16;
    while (capacity < 2 * expected_keys) capacity *= 2;
    entries_.assign(capacity, Entry{});
    used_ = 0;
    mask_ = capacity - 1;
}

template <class Value>
void PackedSourceTable<Value>::grow() {
    std::vector<Entry> old = std::move(entries_);
    allocate(old.size());
    for (Entry& entry : old)
        if (entry.used) try_emplace(entry.key, std::move(entry.value));
}

template <class Value>
std::pair<Value&, bool> PackedSourceTable<Value>::try_emplace(PackedSourceKey key, Value value) {
    if (2 * (used_ + 1) > entries_.size()) grow();
    for (size_t i = home_of(key);; i = (i + 1) & mask_) {
        Entry& entry = entries_[i];
        if (!entry.used) {
            entry = Entry{true, key, std::move(value)};
            ++used_;
            return {entry.value, true};
        }
        if (entry.key == key) return {entry.value, false};
    }
}

template <class Value>
const Value* PackedSourceTable<Value>::find(PackedSourceKey key) const {
    for (size_t i = home_of(key);; i = (i + 1) & mask_) {
        const Entry& entry = entries_[i];
        if (!entry.used) return nullptr;
        if (entry.key == key) return &entry.value;
    }
}

}  // namespace tarrow
