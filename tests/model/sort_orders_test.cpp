/*
 * Pins down the orders of channel lists and group ids, through the sort functions and through the
 * comparisons behind them, whose result is tested against zero. A GroupId is either an id or
 * empty, and comparing two of them also needs the group list, because rank comes from a group's
 * position or name there. Inputs are shuffled so that a wrong key gives a visibly different
 * result.
 */
#include "model/sort_orders.h"

#include <gtest/gtest.h>

#include <string>

namespace tarrow {
namespace {

// Only the last byte varies, so ids order by n when compared byte by byte.
Uuid id_of(uint8_t n) {
    Uuid id;
    id.bytes[15] = n;
    return id;
}

VideoSourceGroup group(uint8_t n, std::string name) { return {id_of(n), std::move(name), "", std::nullopt}; }

TEST(SortOrders, MadiByMajorMinorThenSideBytes) {
    // Major 10 must follow 9, which a comparison as text would reverse. Sides compare by byte
    // value: "L" is 0x4C, "R" 0x52 and "l" 0x6C, so the lower-case letter comes last.
    std::vector<MadiChannel> list{{1, 2, "R", false, ""}, {1, 2, "L", false, ""}, {2, 1, "L", false, ""},
                                  {1, 1, "", false, ""},  {1, 2, "l", false, ""}, {10, 1, "", false, ""},
                                  {9, 1, "", false, ""}};
    sort_madi(list);
    const std::vector<std::pair<uint32_t, std::string>> want{{1, ""}, {2, "L"}, {2, "R"}, {2, "l"},
                                                             {1, "L"}, {1, ""},  {1, ""}};
    const uint32_t majors[] = {1, 1, 1, 1, 2, 9, 10};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].major, majors[i]) << i;
        EXPECT_EQ(list[i].minor, want[i].first) << i;
        EXPECT_EQ(list[i].side, want[i].second) << i;
    }
}

TEST(SortOrders, StreamOrderIgnoresMajorAndTiesKeepInputOrder) {
    // b precedes a by its minor, 1 against 2, although its major is larger. b and c differ only in
    // major and the last text, so they tie.
    const MadiChannel a{1, 2, "L", false, "a"}, b{2, 1, "L", false, "b"}, c{3, 1, "L", false, "c"};
    EXPECT_TRUE(madi_stream_order(b, a) < 0);
    EXPECT_TRUE(madi_stream_order(b, c) == 0);
    EXPECT_TRUE(madi_stream_order(MadiChannel{1, 1, "L", false, ""}, MadiChannel{1, 1, "R", false, ""}) < 0);

    std::vector<EmbeddedChannel> embedded{{1, 2, 8, false, "", "x"}, {1, 2, 16, false, "", "y"}, {1, 1, 4, false, "", "z"}};
    sort_embedded(embedded);
    EXPECT_EQ(embedded[0].group_name, "z");
    EXPECT_EQ(embedded[1].group_name, "x");
    EXPECT_EQ(embedded[2].group_name, "y");

    // Index 99 must precede 100 within major 9, again by number and not by digits.
    std::vector<DanteChannel> dante{{10, 1, false, ""}, {9, 100, false, ""}, {9, 99, false, ""}};
    sort_numbered(dante);
    EXPECT_EQ(dante[0].index, 99u);
    EXPECT_EQ(dante[1].index, 100u);
    EXPECT_EQ(dante[2].major, 10u);

    std::vector<AesChannel> aes{{2, "L", false, ""}, {1, "R", false, ""}, {1, "L", false, ""}};
    sort_aes(aes);
    EXPECT_EQ(aes[0].side, "L");
    EXPECT_EQ(aes[1].side, "R");
    EXPECT_EQ(aes[2].pair, 2u);
}

TEST(SortOrders, GroupPositionOrder) {
    const std::vector<VideoSourceGroup> groups{group(1, "A"), group(2, "B"), group(3, "C")};
    // Removed groups (ids 9 and 8) come after the groups, ordered by their
    // bytes whatever order they arrive in; no group comes last.
    for (const auto& input : {std::vector<GroupId>{std::nullopt, id_of(9), id_of(3), id_of(8), id_of(1)},
                              std::vector<GroupId>{id_of(8), id_of(1), std::nullopt, id_of(3), id_of(9)}}) {
        std::vector<GroupId> ids = input;
        sort_group_ids_by_position(ids, groups);
        const std::vector<GroupId> want{id_of(1), id_of(3), id_of(8), id_of(9), std::nullopt};
        EXPECT_EQ(ids, want);
        // Checks the comparison on each neighbouring pair as well, so that it and the sort cannot
        // drift apart.
        for (size_t i = 0; i + 1 < want.size(); ++i) EXPECT_TRUE(group_position_order(want[i], want[i + 1], groups) < 0);
    }
    // An empty group list: every id names nothing, no group still last.
    std::vector<GroupId> ids{std::nullopt, id_of(2), id_of(1)};
    sort_group_ids_by_position(ids, {});
    EXPECT_EQ(ids, (std::vector<GroupId>{id_of(1), id_of(2), std::nullopt}));
}

TEST(SortOrders, GroupPositionOrderBeyondAThousandGroups) {
    std::vector<VideoSourceGroup> groups;
    for (int i = 0; i < 1200; ++i) {
        Uuid id;
        // The index is stored high byte first: 1000 becomes 3 and 232, since 3 * 256 + 232 = 1000.
        // List position and byte order therefore agree for these ids.
        id.bytes[0] = static_cast<uint8_t>(i >> 8);
        id.bytes[1] = static_cast<uint8_t>(i);
        id.bytes[2] = 1;
        groups.push_back({id, "g", "", std::nullopt});
    }
    const GroupId missing = id_of(7);
    EXPECT_TRUE(group_position_order(groups[999].id, groups[1000].id, groups) < 0);
    EXPECT_TRUE(group_position_order(groups[1199].id, missing, groups) < 0);
    EXPECT_TRUE(group_position_order(missing, std::nullopt, groups) < 0);
}

TEST(SortOrders, GroupNameOrder) {
    const std::vector<VideoSourceGroup> groups{group(1, "beta"), group(2, "Alpha"), group(3, "alpha"), group(4, "Alpha")};
    // Id 4 arrives before id 2 although both are named "Alpha", so merely keeping the input order
    // of ties would fail.
    std::vector<GroupId> ids{std::nullopt, id_of(1), id_of(4), id_of(3), id_of(2), id_of(9)};
    sort_group_ids_by_name(ids, groups);
    // Unknown id first; "Alpha" twice in list order; upper case first; no group last.
    const std::vector<GroupId> want{id_of(9), id_of(2), id_of(4), id_of(3), id_of(1), std::nullopt};
    EXPECT_EQ(ids, want);
    EXPECT_TRUE(group_name_order(std::nullopt, std::nullopt, groups) == 0);
    EXPECT_TRUE(group_name_order(id_of(9), id_of(2), groups) < 0);
}

}  // namespace
}  // namespace tarrow
