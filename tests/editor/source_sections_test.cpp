// Group sections of a source list, worked out in one pass.
#include "editor/source_sections.h"

#include <gtest/gtest.h>

namespace tarrow {
namespace {

TEST(SourceSections, AscendingGroupsWithTheirRowsInListOrder) {
    // The groups come in the order 10, 2, 9, 2, 10, 9, 2, so ascending sections can't be had by
    // keeping first appearances. Group 2 has one unmuted row, at position 3, and is therefore not
    // all_ignored; both rows of group 9 are muted, so it is.
    std::vector<DanteChannel> list{{.major = 10, .index = 1}, {.major = 2, .index = 1, .muted = true},
                                   {.major = 9, .index = 1, .muted = true}, {.major = 2, .index = 2},
                                   {.major = 10, .index = 2, .muted = true}, {.major = 9, .index = 2, .muted = true},
                                   {.major = 2, .index = 3, .muted = true}};
    const SourceSections s = build_source_sections(list);
    ASSERT_EQ(s.sections.size(), 3u);
    const struct {
        uint32_t group;
        bool all_ignored;
        size_t first;
        std::vector<size_t> rows;
    } want[] = {{2, false, 1, {1, 3, 6}}, {9, true, 2, {2, 5}}, {10, false, 0, {0, 4}}};
    for (size_t k = 0; k < 3; ++k) {
        const SourceSection& section = s.sections[k];
        EXPECT_EQ(section.group, want[k].group);
        EXPECT_EQ(section.count, want[k].rows.size());
        EXPECT_EQ(section.all_ignored, want[k].all_ignored) << section.group;
        // first_position points into the source list, not into the sections: group 10 comes last
        // here but starts at position 0.
        EXPECT_EQ(section.first_position, want[k].first) << section.group;
        const auto rows = s.rows_of(section);
        EXPECT_EQ(std::vector<size_t>(rows.begin(), rows.end()), want[k].rows) << section.group;
    }
    // The function accepts another channel type as well, and an empty list gives no section.
    EXPECT_TRUE(build_source_sections(std::vector<EmbeddedChannel>{}).sections.empty());

    // Group numbers compare as unsigned numbers, up to the largest.
    std::vector<EmbeddedChannel> embedded{{.group = UINT32_MAX}, {.group = 0}, {.group = 0x80000000u}};
    // Read as signed 32-bit values, 0x80000000 and UINT32_MAX would be negative and sort before 0.
    const SourceSections e = build_source_sections(embedded);
    ASSERT_EQ(e.sections.size(), 3u);
    EXPECT_EQ(e.sections[0].group, 0u);
    EXPECT_EQ(e.sections[1].group, 0x80000000u);
    EXPECT_EQ(e.sections[2].group, UINT32_MAX);
}

}  // namespace
}  // namespace tarrow
