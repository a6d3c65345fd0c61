/*
 * Makes the records of new embedded groups, AES pairs and MADI streams, and renumbers existing
 * MADI streams between the two schemes. Renumbering sorts the list, keeps a copy with the old
 * numbers, rewrites the list in place and then matches old and new by position to update the
 * copies held in slots.
 */
#include "editor/source_builders.h"

#include <algorithm>
#include <unordered_map>

#include "model/sort_orders.h"
#include "model/source_key.h"

namespace tarrow {

std::vector<EmbeddedChannel> build_range_embedded_channels(uint32_t group, uint32_t group_size, uint32_t first,
                                                           uint32_t last) {
    std::vector<EmbeddedChannel> out;
    if (last < first) return out;
    // Counted in 64 bits: for 0..UINT32_MAX a 32-bit count would wrap to 0, and a 32-bit i in the
    // loop below could never exceed last.
    out.reserve(uint64_t{last} - first + 1);
    for (uint64_t i = first; i <= last; ++i)
        out.push_back(EmbeddedChannel{.group = group, .index = static_cast<uint32_t>(i), .group_size = group_size});
    return out;
}

std::vector<AesChannel> build_aes_pair(uint32_t pair) {
    return {AesChannel{.pair = pair, .side = "L"}, AesChannel{.pair = pair, .side = "R"}};
}

std::vector<MadiChannel> default_madi_stream(bool sequential) {
    std::vector<MadiChannel> out;
    out.reserve(64);
    for (uint32_t k = 0; k < 64; ++k) {
        // For k = 5 the sequential scheme gives minor 6, the paired one minor 3 with side R.
        if (sequential)
            out.push_back(MadiChannel{.major = 1, .minor = k + 1});
        else
            out.push_back(MadiChannel{.major = 1, .minor = k / 2 + 1, .side = k % 2 == 0 ? "L" : "R"});
    }
    return out;
}

void renumber_madi_channels(std::vector<MadiChannel>& madi, std::vector<SdiChannel>& sdi_channels, bool sequential) {
    const bool paired = std::any_of(madi.begin(), madi.end(), [](const MadiChannel& c) { return !c.side.empty(); });
    if (sequential != paired) return;  // already in the target scheme

    // Sorted by stream, minor and side, each stream's channels are in a row
    // and in stream order; renumbering keeps that order, so position i before
    // and after is the same source.
    sort_madi(madi);
    const std::vector<MadiChannel> old = madi;
    for (size_t begin = 0; begin < madi.size();) {
        size_t end = begin;
        while (end < madi.size() && madi[end].major == madi[begin].major) ++end;
        // The new number comes from the place in the stream, not from the old minor: 1 L, 1 R, 3 L
        // become 1, 2, 3.
        for (size_t k = 0; k < end - begin; ++k) {
            MadiChannel& c = madi[begin + k];
            if (sequential) {
                c.minor = static_cast<uint32_t>(k + 1);
                c.side.clear();
            } else {
                c.minor = static_cast<uint32_t>(k / 2 + 1);
                c.side.assign(1, k % 2 == 0 ? 'L' : 'R');
            }
        }
        begin = end;
    }

    // A copy follows the first source with its old stream, minor and side.
    std::unordered_map<SourceKey, size_t, SourceKeyHash> position_of;
    position_of.reserve(old.size());
    for (size_t i = 0; i < old.size(); ++i) position_of.emplace(source_key(old[i]), i);
    for (SdiChannel& channel : sdi_channels)
        for (SdiAssignment& slot : channel.assignments) {
            if (!slot.assigned) continue;
            auto* copy = std::get_if<MadiChannel>(&*slot.assigned);
            if (!copy) continue;
            const auto found = position_of.find(source_key(*copy));
            // The whole record is copied, description and ignore flag included; a copy without a
            // matching source keeps its old numbers.
            if (found != position_of.end()) *copy = madi[found->second];
        }
}

}  // namespace tarrow
