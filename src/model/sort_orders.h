#pragma once
// The orders in which reports, exports and the MADI renumbering put sources
// and video source groups. Each is a three-way comparison; lists are sorted
// ascending with a stable sort, texts compare byte by byte.

#include <compare>
#include <optional>
#include <vector>

#include "model/records.h"

namespace tarrow {

// major, minor, side
std::strong_ordering madi_order(const MadiChannel& a, const MadiChannel& b);
// minor, side (the channels of one stream; major is not looked at)
std::strong_ordering madi_stream_order(const MadiChannel& a, const MadiChannel& b);
// major, index
template <int Tag>
std::strong_ordering numbered_source_order(const IndexedChannel<Tag>& a, const IndexedChannel<Tag>& b) {
    if (auto c = a.major <=> b.major; c != 0) return c;
    return a.index <=> b.index;
}
// group, index
std::strong_ordering embedded_order(const EmbeddedChannel& a, const EmbeddedChannel& b);
// pair, side
std::strong_ordering aes_order(const AesChannel& a, const AesChannel& b);

// Video-group ids as the video channels carry them (nullopt: no group).
using GroupId = std::optional<Uuid>;

// The groups in list order, then ids that name no group, then no group.
// Ids that name no group are ordered by their bytes, so the result never
// depends on the order the ids came in.
std::strong_ordering group_position_order(const GroupId& a, const GroupId& b,
                                          const std::vector<VideoSourceGroup>& groups);
// Ids that name no group (by their bytes), then the groups by name (equal
// names by list position), then no group.
std::strong_ordering group_name_order(const GroupId& a, const GroupId& b, const std::vector<VideoSourceGroup>& groups);

// Stable sorts of whole lists.
void sort_madi(std::vector<MadiChannel>& list);
template <int Tag>
void sort_numbered(std::vector<IndexedChannel<Tag>>& list);
void sort_embedded(std::vector<EmbeddedChannel>& list);
void sort_aes(std::vector<AesChannel>& list);
// Each group is looked up once, not at every comparison.
void sort_group_ids_by_position(std::vector<GroupId>& ids, const std::vector<VideoSourceGroup>& groups);
void sort_group_ids_by_name(std::vector<GroupId>& ids, const std::vector<VideoSourceGroup>& groups);

}  // namespace tarrow
