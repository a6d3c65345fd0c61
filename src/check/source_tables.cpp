#include "check/source_tables.h"

#include <algorithm>

namespace tarrow {

namespace {

// Most cells a dense kind may take per record it holds (plus a little for
// very small kinds): beyond that its numbers are too spread out.
constexpr uint64_t kCellsPerRecord = 8;
constexpr uint64_t kSpareCells = 256;

}  // namespace

void SourceKeyMap::lay_out() {
    size_t cells = 0;
    for (Box& box : boxes_) {
        if (!box.any) continue;
        const uint64_t limit = kCellsPerRecord * box.keys + kSpareCells;
        const uint64_t extents[] = {box.side.extent(), box.group_size.extent(), box.first.extent(),
                                    box.second.extent()};
        uint64_t volume = 1;
        box.dense = true;
        for (uint64_t extent : extents) {
            // The volume stays at most the limit, so the product cannot overflow.
            if (extent > limit / volume) {
                box.dense = false;
                break;
            }
            volume *= extent;
        }
        if (!box.dense) continue;
        box.group_size_extent = extents[1];
        box.first_extent = extents[2];
        box.second_extent = extents[3];
        box.offset = cells;
        cells += static_cast<size_t>(volume);
    }
    cells_.assign(cells, 0);
}

IgnoreLookup::IgnoreLookup(const App& app, SourceKeyPacker& packer)
    : packer_(packer), first_record_(app, [&](const auto& record) { return packer.numbers(record); }) {
    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list)
            first_record_.put_if_empty(packer_.numbers(record), static_cast<uint8_t>(record.muted ? 2 : 1));
    });
}

bool IgnoreLookup::copy_is_ignored(const AudioSource& copy) {
    if (const uint8_t found = first_record_.get(packer_.numbers(copy))) return found == 2;
    return std::visit([](const auto& c) { return c.muted; }, copy);
}

size_t slot_count(const App& app) {
    size_t n = 0;
    for (const SdiChannel& channel : app.sdi_channels) n += channel.assignments.size();
    return n;
}

}  // namespace tarrow
