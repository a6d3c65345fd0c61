#pragma once
// The editor's view of the six source lists, and the number that ties a
// record to its group: the stream or group number of MADI, Dante, Waves and
// Milan sources, the group of embedded sources, the pair of AES sources.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace tarrow {

// The six lists of the open configuration, borrowed for one call.
struct SourceListRefs {
    std::vector<MadiChannel>& madi;
    std::vector<DanteChannel>& dante;
    std::vector<WavesChannel>& waves;
    std::vector<MilanChannel>& milan;
    std::vector<AesChannel>& aes;
    std::vector<EmbeddedChannel>& embedded;
};

inline uint32_t group_number(const MadiChannel& c) { return c.major; }
template <int Tag>
uint32_t group_number(const IndexedChannel<Tag>& c) {
    return c.major;
}
inline uint32_t group_number(const EmbeddedChannel& c) { return c.group; }
inline uint32_t group_number(const AesChannel& c) { return c.pair; }

inline void set_group_number(MadiChannel& c, uint32_t n) { c.major = n; }
template <int Tag>
void set_group_number(IndexedChannel<Tag>& c, uint32_t n) {
    c.major = n;
}
inline void set_group_number(EmbeddedChannel& c, uint32_t n) { c.group = n; }

// One above the highest number in the list (1 for an empty list); nullopt
// when the highest number is already the largest one there is, so that
// adding never wraps around to 0.
template <class Record>
std::optional<uint32_t> next_group_number(const std::vector<Record>& list) {
    uint32_t highest = 0;
    for (const Record& c : list)
        if (group_number(c) > highest) highest = group_number(c);
    if (highest == UINT32_MAX) return std::nullopt;
    return highest + 1;
}

// Calls f with the list of the group kind named by its kind word ("MADI",
// "Dante", "Waves", "Milan", "Embedded"); false, without calling it, for any
// other word.
template <class Lists, class F>
bool with_group_list(std::string_view kind_word, Lists& lists, F&& f) {
    if (kind_word == "MADI") return f(lists.madi), true;
    if (kind_word == "Dante") return f(lists.dante), true;
    if (kind_word == "Waves") return f(lists.waves), true;
    if (kind_word == "Milan") return f(lists.milan), true;
    if (kind_word == "Embedded") return f(lists.embedded), true;
    return false;
}

}  // namespace tarrow
