/*
 * Puts records and video-group ids into repeatable orders, each a chain of field comparisons in
 * which the first difference decides. Record lists are sorted directly through those comparisons.
 * Group ids first become keys, whose tier separates known groups, unknown ids and missing ids
 * before anything else is looked at. The pairwise group orders and the whole-list sorts build
 * their keys with the same functions, so a change to a key changes both alike.
 */
#include "model/sort_orders.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tarrow {

namespace {

// Byte by byte on the UTF-8 encoding, a prefix first.
std::strong_ordering text_order(std::string_view a, std::string_view b) {
    // Only the sign of this result means anything. Bytes compare as unsigned values, so "é" (C3
    // A9) comes after "z" (7A).
    const int c = a.compare(b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

template <class T, class Order>
void stable_sort_by(std::vector<T>& list, Order order) {
    // The test must stay strictly less: with `<= 0` two equal records would each come before the
    // other, which std::stable_sort does not permit.
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return order(a, b) < 0; });
}

// Cannot clash with a real position, since no vector holds that many groups.
constexpr size_t kNoGroup = SIZE_MAX;

// Position of the first group with this id, kNoGroup when none.
size_t group_position(const Uuid& id, const std::vector<VideoSourceGroup>& groups) {
    // If two groups share an id the first one wins, so an id maps to one position.
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].id == id) return i;
    return kNoGroup;
}

// Key of the group position order: tier 0 the groups by position, tier 1 the
// ids that name no group by their bytes, tier 2 no group.
struct PositionKey {
    // The defaulted comparison goes through the members in the order declared here, so moving one
    // changes the sort.
    uint8_t tier = 2;
    size_t position = 0;
    Uuid id;
    auto operator<=>(const PositionKey&) const = default;
};

PositionKey position_key(const GroupId& id, const std::vector<VideoSourceGroup>& groups) {
    // The default key has tier 2, which puts channels without a group last.
    if (!id) return {};
    const size_t position = group_position(*id, groups);
    // Position is the same for all unknown ids, which leaves their bytes to decide.
    if (position == kNoGroup) return {1, 0, *id};
    return {0, position, {}};
}

// Key of the group name order: tier 0 the ids that name no group by their
// bytes, tier 1 the groups by name then position, tier 2 no group.
struct NameKey {
    uint8_t tier = 2;
    // Points into the group's own name, so a key is valid only while the group list stays alive
    // and unchanged.
    std::string_view name;
    size_t position = 0;
    Uuid id;
};

NameKey name_key(const GroupId& id, const std::vector<VideoSourceGroup>& groups) {
    if (!id) return {};
    const size_t position = group_position(*id, groups);
    if (position == kNoGroup) return {0, {}, 0, *id};
    // Groups "B" and "A" at positions 0 and 1 give {1, "B", 0} and {1, "A", 1}, so "A" sorts
    // first; position matters only for equal names.
    return {1, groups[position].name, position, {}};
}

std::strong_ordering compare(const NameKey& a, const NameKey& b) {
    if (auto c = a.tier <=> b.tier; c != 0) return c;
    if (auto c = text_order(a.name, b.name); c != 0) return c;
    if (auto c = a.position <=> b.position; c != 0) return c;
    // Decides only between two unknown ids; the other tiers leave the id at its zero default.
    return a.id <=> b.id;
}

template <class Key, class MakeKey, class Compare>
void sort_ids_by_key(std::vector<GroupId>& ids, MakeKey make_key, Compare cmp) {
    std::vector<std::pair<Key, GroupId>> keyed;
    keyed.reserve(ids.size());
    // The key is finished before the id is moved, because std::move is only a cast and the move
    // itself happens inside emplace_back.
    for (GroupId& id : ids) keyed.emplace_back(make_key(id), std::move(id));
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return cmp(a.first, b.first) < 0; });
    // Every slot was moved from above and is refilled here; both lists have the same length.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = std::move(keyed[i].second);
}

}  // namespace

std::strong_ordering madi_order(const MadiChannel& a, const MadiChannel& b) {
    if (auto c = a.major <=> b.major; c != 0) return c;
    return madi_stream_order(a, b);
}

std::strong_ordering madi_stream_order(const MadiChannel& a, const MadiChannel& b) {
    if (auto c = a.minor <=> b.minor; c != 0) return c;
    return text_order(a.side, b.side);
}

std::strong_ordering embedded_order(const EmbeddedChannel& a, const EmbeddedChannel& b) {
    if (auto c = a.group <=> b.group; c != 0) return c;
    return a.index <=> b.index;
}

std::strong_ordering aes_order(const AesChannel& a, const AesChannel& b) {
    if (auto c = a.pair <=> b.pair; c != 0) return c;
    return text_order(a.side, b.side);
}

std::strong_ordering group_position_order(const GroupId& a, const GroupId& b,
                                          const std::vector<VideoSourceGroup>& groups) {
    // Searches the group list once for each id given; for whole lists use the sorts below.
    return position_key(a, groups) <=> position_key(b, groups);
}

std::strong_ordering group_name_order(const GroupId& a, const GroupId& b, const std::vector<VideoSourceGroup>& groups) {
    return compare(name_key(a, groups), name_key(b, groups));
}

void sort_madi(std::vector<MadiChannel>& list) { stable_sort_by(list, madi_order); }
template <int Tag>
void sort_numbered(std::vector<IndexedChannel<Tag>>& list) {
    stable_sort_by(list, numbered_source_order<Tag>);
}
// The template body is visible only in this file, so each kind needs its instantiation here; a new
// tag without one fails to link.
template void sort_numbered(std::vector<DanteChannel>&);
template void sort_numbered(std::vector<WavesChannel>&);
template void sort_numbered(std::vector<MilanChannel>&);
void sort_embedded(std::vector<EmbeddedChannel>& list) { stable_sort_by(list, embedded_order); }
void sort_aes(std::vector<AesChannel>& list) { stable_sort_by(list, aes_order); }

void sort_group_ids_by_position(std::vector<GroupId>& ids, const std::vector<VideoSourceGroup>& groups) {
    sort_ids_by_key<PositionKey>(
        ids, [&](const GroupId& id) { return position_key(id, groups); },
        [](const PositionKey& a, const PositionKey& b) { return a <=> b; });
}

void sort_group_ids_by_name(std::vector<GroupId>& ids, const std::vector<VideoSourceGroup>& groups) {
    sort_ids_by_key<NameKey>(
        ids, [&](const GroupId& id) { return name_key(id, groups); },
        [](const NameKey& a, const NameKey& b) { return compare(a, b); });
}

}  // namespace tarrow
