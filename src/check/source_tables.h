#pragma once
// Lookup tables of source identities for the routing check and the Buzz Out
// queue, which run over every source and slot of a configuration (the status
// line asks in every frame). The packed keys and their hash table are in
// model/packed_source_key.h.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "model/configuration.h"
#include "model/packed_source_key.h"
#include "model/records.h"

namespace tarrow {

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

}  // namespace tarrow
