#pragma once
// Lookup tables of source identities for the routing check and the Buzz Out
// queue, which run over every source and slot of a configuration (the status
// line asks in every frame).
//
// A packed key holds a source's kind, its side text as a small code, the two
// numbers of its short label and, for the numbers identity of embedded
// sources, the group size. Two keys from one packer are equal exactly when
// source_key() (or source_numbers()) of the two sources are equal; sides other
// than "", "L" and "R" get codes of their own for the life of the packer.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "model/configuration.h"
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

// Small values (0: none) under the keys of a configuration's source records.
// Facilities number their sources densely, so each kind whose records fill a
// small box of numbers keeps its values in a flat array indexed by the
// numbers, which stays in the processor's cache while the slots and sources
// stream past; a kind whose numbers are spread wide falls back to a hash
// table.
class SourceKeyMap {
public:
    // The box of each kind spans the keys that key_of(record) gives for the
    // App's records of that kind.
    template <class KeyOf>
    SourceKeyMap(const App& app, KeyOf&& key_of);

    // 0 for a key under which nothing was put.
    uint8_t get(PackedSourceKey key) const {
        const Box& box = boxes_[static_cast<size_t>(key.kind())];
        if (!box.any) return 0;
        if (!box.dense) {
            const uint8_t* value = spread_.find(key);
            return value ? *value : 0;
        }
        size_t cell = 0;
        return cell_of(box, key, cell) ? cells_[cell] : 0;
    }

    // Stores the value unless one is stored. A key outside its kind's box
    // is not stored: no record has it.
    void put_if_empty(PackedSourceKey key, uint8_t value) {
        if (uint8_t* cell = cell_for(key); cell && *cell == 0) *cell = value;
    }
    // Stores the value over any other.
    void put(PackedSourceKey key, uint8_t value) {
        if (uint8_t* cell = cell_for(key)) *cell = value;
    }

private:
    // The span of one number over a kind's keys, inclusive.
    struct Range {
        uint32_t low = 0;
        uint32_t high = 0;
        uint64_t extent() const { return uint64_t{high} - low + 1; }
        bool holds(uint32_t v) const { return v >= low && v <= high; }
        void widen(uint32_t v) {
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
    };
    // A dense kind's cells run by side, group size, first and second number.
    struct Box {
        bool any = false;
        bool dense = false;
        size_t keys = 0;  // records
        Range side, group_size, first, second;
        uint64_t group_size_extent = 0, first_extent = 0, second_extent = 0;
        size_t offset = 0;
    };
    void lay_out();
    uint8_t* cell_for(PackedSourceKey key) {
        const Box& box = boxes_[static_cast<size_t>(key.kind())];
        if (!box.any) return nullptr;
        if (!box.dense) return &spread_.try_emplace(key, 0).first;
        size_t cell = 0;
        return cell_of(box, key, cell) ? &cells_[cell] : nullptr;
    }
    // Position of the key's cell; false when it lies outside its kind's box.
    static bool cell_of(const Box& box, PackedSourceKey key, size_t& cell) {
        if (!box.side.holds(key.side()) || !box.group_size.holds(key.group_size) || !box.first.holds(key.first) ||
            !box.second.holds(key.second))
            return false;
        const uint64_t index =
            ((uint64_t{key.side() - box.side.low} * box.group_size_extent + (key.group_size - box.group_size.low)) *
                 box.first_extent +
             (key.first - box.first.low)) *
                box.second_extent +
            (key.second - box.second.low);
        cell = box.offset + static_cast<size_t>(index);
        return true;
    }

    std::array<Box, kSourceKindCount> boxes_;
    std::vector<uint8_t> cells_;
    PackedSourceTable<uint8_t> spread_;
};

template <class KeyOf>
SourceKeyMap::SourceKeyMap(const App& app, KeyOf&& key_of) {
    // Each list holds one kind; its span is gathered in local variables, which
    // stay in registers.
    for_each_source_list(app, [&](const auto& list) {
        if (list.empty()) return;
        const PackedSourceKey front = key_of(list.front());
        Range side{front.side(), front.side()}, group_size{front.group_size, front.group_size},
            first{front.first, front.first}, second{front.second, front.second};
        for (const auto& record : list) {
            const PackedSourceKey key = key_of(record);
            side.widen(key.side());
            group_size.widen(key.group_size);
            first.widen(key.first);
            second.widen(key.second);
        }
        Box& box = boxes_[static_cast<size_t>(front.kind())];
        box.any = true;
        box.keys = list.size();
        box.side = side;
        box.group_size = group_size;
        box.first = first;
        box.second = second;
    });
    lay_out();
}

// The ignore flag that decides for a slot's copy: that of the first record of
// the copy's kind with the same numbers, else the copy's own.
class IgnoreLookup {
public:
    IgnoreLookup(const App& app, SourceKeyPacker& packer);
    bool copy_is_ignored(const AudioSource& copy);

private:
    SourceKeyPacker& packer_;
    SourceKeyMap first_record_;  // 1: not ignored, 2: ignored
};

size_t slot_count(const App& app);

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
