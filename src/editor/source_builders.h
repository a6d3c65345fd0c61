#pragma once
// Builders of new source records, removal of whole groups and the MADI
// renumbering between the Paired and the Sequential scheme. Every record a
// builder makes is not ignored and has an empty description (and, embedded,
// an empty group name).

#include <cstdint>
#include <vector>

#include "editor/source_lists.h"
#include "model/records.h"

namespace tarrow {

// One record per index first..last, ascending, all with that group number;
// none when last < first. Builds Dante, Waves and Milan records alike.
template <class Record>
std::vector<Record> build_range_channels(uint32_t major, uint32_t first, uint32_t last) {
    std::vector<Record> out;
    if (last < first) return out;
    out.reserve(uint64_t{last} - first + 1);
    for (uint64_t i = first; i <= last; ++i) out.push_back(Record{.major = major, .index = static_cast<uint32_t>(i)});
    return out;
}

std::vector<EmbeddedChannel> build_range_embedded_channels(uint32_t group, uint32_t group_size, uint32_t first,
                                                           uint32_t last);

// The two records of one AES pair: side "L", then side "R".
std::vector<AesChannel> build_aes_pair(uint32_t pair);

// A stream of 64 channels with major 1. Sequential: minors 1..64 without a
// side; paired: minors 1..32, each "L" then "R".
std::vector<MadiChannel> default_madi_stream(bool sequential);

// Removes every record of the group, the others keeping their order;
// returns how many went.
template <class Record>
size_t delete_group_channels(std::vector<Record>& list, uint32_t group) {
    return std::erase_if(list, [group](const Record& c) { return group_number(c) == group; });
}

// Switches the MADI list to the Sequential (true) or Paired (false) scheme,
// stream by stream, closing gaps; the list ends sorted by stream, minor and
// side. A list already in the target scheme is left as it is (a list mixing
// both becomes Sequential, never Paired). The MADI copies held by slots
// follow their sources, found by stream, minor and side.
void renumber_madi_channels(std::vector<MadiChannel>& madi, std::vector<SdiChannel>& sdi_channels, bool sequential);

}  // namespace tarrow
