// Video source groups as plain functions: creating with the palette's
// rotation, deleting, members and moving a channel within its group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/video_groups.h"
#include "model/uuid.h"
#include "model/video.h"

namespace tarrow {
namespace {

TEST(VideoGroups, CreateNamesUnnamedGroupsByCountAndRotatesThePalette) {
    std::vector<VideoSourceGroup> groups;
    std::string name, description = "EVS 1";
    Rgb color{0x21, 0x96, 0xF3};  // the App's start value, palette entry 5
    // Name, description and colour go in by reference, and the call prepares the inputs for the
    // next group: the empty name is stored as "Group 1", the description is cleared and the colour
    // moves on to the palette entry for the new group count, here 1.
    create_video_group(groups, name, description, color);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Group 1");
    EXPECT_EQ(groups[0].description, "EVS 1");
    EXPECT_EQ(groups[0].color, (Rgb{0x21, 0x96, 0xF3}));
    EXPECT_TRUE(description.empty()) << "the inputs are emptied";
    EXPECT_EQ(color, (Rgb{0xE9, 0x1E, 0x63})) << "the second group defaults to entry 1";

    // Blanks don't count as an empty name, so no number is made up for this group.
    name = "   ";
    create_video_group(groups, name, description, color);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].name, "   ") << "stored as typed";
    EXPECT_EQ(groups[1].color, (Rgb{0xE9, 0x1E, 0x63}));
    EXPECT_NE(groups[0].id, groups[1].id);
    // In the 8-4-4-4-12 text form, index 14 is the first digit of the third block, which holds the
    // UUID version.
    EXPECT_EQ(uuid_text(groups[1].id)[14], '4');

    // Eighteen more make 20 groups; the last takes entry 19, and the next entry wraps from 20 to
    // 0.
    for (int k = 0; k < 18; ++k) create_video_group(groups, name, description, color);
    ASSERT_EQ(groups.size(), 20u);
    EXPECT_EQ(groups[19].color, kGroupColorPalette[19]);
    EXPECT_EQ(color, (Rgb{0xF4, 0x43, 0x36})) << "the 21st group defaults to entry 0";

    // Names may repeat: the number counts the groups there are now.
    std::vector<VideoSourceGroup> three(3);
    // Two groups remain, so the next unnamed one is called "Group 3".
    three.erase(three.begin());
    std::string empty;
    create_video_group(three, empty, description, color);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three.back().name, "Group 3");
}

TEST(VideoGroups, DeletingAGroupUngroupsItsChannelsOnly) {
    std::vector<VideoSourceGroup> groups = {{.id = new_uuid_v4(), .name = "A"}, {.id = new_uuid_v4(), .name = "B"}};
    std::vector<SdiChannel> channels = {new_sdi_channel(1, 2), new_sdi_channel(2, 2), new_sdi_channel(3, 2)};
    channels[0].group_id = groups[0].id;
    channels[1].group_id = groups[1].id;
    channels[2].group_id = groups[0].id;
    const std::vector<SdiChannel> before = channels;

    ASSERT_TRUE(delete_video_group(groups, channels, 0));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "B");
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_FALSE(channels[0].group_id);
    // B moved from position 1 to 0, but the channel refers to it by id, so the link holds.
    EXPECT_EQ(channels[1].group_id, groups[0].id);
    EXPECT_FALSE(channels[2].group_id);
    // Putting the old group id back lets one comparison cover the rest of the record.
    channels[0].group_id = before[0].group_id;
    EXPECT_EQ(channels[0], before[0]) << "nothing else of the channel changes";
    EXPECT_FALSE(delete_video_group(groups, channels, 1));
}

TEST(VideoGroups, MovingAMemberSwapsRecordsButNotNumbers) {
    const Uuid group = new_uuid_v4();
    std::vector<SdiChannel> channels;
    // Channel n gets n slots, so the slot count shows later which record has moved.
    for (uint32_t n = 1; n <= 6; ++n) channels.push_back(new_sdi_channel(n, n));
    channels[2].group_id = group;  // positions 2 and 5, numbers 3 and 6
    channels[5].group_id = group;
    channels[5].location = "rack 5";
    const std::vector<SdiChannel> before = channels;

    // Members are list positions, and a move takes an index into them. Swapping two members leaves
    // the positions the same, so this list stays usable for the second move.
    const std::vector<size_t> members = collect_channel_indices_in_group(channels, group);
    ASSERT_EQ(members, (std::vector<size_t>{2, 5}));
    EXPECT_TRUE(collect_channel_indices_in_group(channels, new_uuid_v4()).empty());

    EXPECT_FALSE(move_channel_in_group(channels, members, 0, true)) << "the first cannot move up";
    EXPECT_FALSE(move_channel_in_group(channels, members, 1, false)) << "the last cannot move down";
    EXPECT_EQ(channels, before);

    // Member 1 at list position 5 swaps with member 0 at position 2. Id, location and slots
    // travel; the numbers 3 and 6 stay with their positions.
    ASSERT_TRUE(move_channel_in_group(channels, members, 1, true));
    EXPECT_EQ(channels[2].id, before[5].id);
    EXPECT_EQ(channels[2].location, "rack 5");
    EXPECT_EQ(channels[2].assignments.size(), 6u);
    EXPECT_EQ(channels[2].channel_number, 3u);
    EXPECT_EQ(channels[5].id, before[2].id);
    EXPECT_EQ(channels[5].channel_number, 6u);
    for (size_t i : {0, 1, 3, 4}) EXPECT_EQ(channels[i], before[i]);

    ASSERT_TRUE(move_channel_in_group(channels, members, 0, false));
    EXPECT_EQ(channels, before);
}

}  // namespace
}  // namespace tarrow
