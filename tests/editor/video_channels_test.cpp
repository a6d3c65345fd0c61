// What the video channel list does to the channel list: adding, renaming
// after a type change, the per-type counts and the group sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/video_channels.h"
#include "model/uuid.h"
#include "model/video.h"

namespace tarrow {
namespace {

// Sets only the count and leaves the slot list at its initial size 0, so the two disagree. A
// result that follows the count therefore can't have come from the slots.
SdiChannel channel_with_count(uint64_t count) {
    SdiChannel c = new_sdi_channel(1, 0);
    c.embedded_audio_count = count;  // as a file may say, whatever the slots
    return c;
}

TEST(VideoChannels, NewChannelSlotCountFollowsTheFirstChannelWithinRange) {
    // Only the first channel decides: {8, 32} gives 8. Counts of 0, 8 and 32 are taken over, while
    // 33 and the huge ones fall back to 16, the same value an empty list gives.
    const struct {
        std::vector<uint64_t> counts;  // of the channels in the list
        uint64_t expected;
    } cases[] = {
        {{}, 16}, {{0}, 0}, {{8, 32}, 8}, {{32}, 32}, {{33}, 16}, {{4000000000ull}, 16}, {{UINT64_MAX, 2}, 16},
    };
    for (const auto& c : cases) {
        std::vector<SdiChannel> channels;
        for (uint64_t n : c.counts) channels.push_back(channel_with_count(n));
        // The message avoids reading counts[0] in the empty case and prints 0 for it.
        EXPECT_EQ(new_channel_slot_count(channels), c.expected) << (c.counts.empty() ? 0 : c.counts[0]);
    }
}

TEST(VideoChannels, AddNumbersByListLengthAndNamesByType) {
    std::vector<SdiChannel> channels;
    add_video_channel(channels, VideoSourceType::ST2110);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "ST 2110 1");
    EXPECT_EQ(channels[0].channel_number, 1u);
    EXPECT_EQ(channels[0].source_type, VideoSourceType::ST2110);
    EXPECT_EQ(channels[0].embedded_audio_count, 16u);
    EXPECT_EQ(channels[0].assignments.size(), 16u);
    EXPECT_TRUE(channels[0].enabled);
    EXPECT_FALSE(channels[0].group_id);

    // Shrinking the first channel to 4 before the next adds shows that they follow its current
    // count, not the 16 used for an empty list.
    set_embedded_audio_count(channels[0], 4);
    add_video_channel(channels, VideoSourceType::SDI);
    add_video_channel(channels, VideoSourceType::NDI);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[1].name, "SDI 2");
    EXPECT_EQ(channels[2].name, "NDI 3");
    EXPECT_EQ(channels[2].assignments.size(), 4u) << "the first channel's count, whatever its type";
    EXPECT_NE(channels[1].id, channels[2].id);

    // The number is the list length plus one: after a deletion it repeats.
    ASSERT_TRUE(delete_video_channel(channels, 0));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].channel_number, 2u) << "the ones behind keep their numbers";
    // Two channels are left, so the new one gets 2 + 1 = 3 although channels[1] already has that
    // number. A channel number therefore can't identify a channel.
    add_video_channel(channels, VideoSourceType::ST2022);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[2].name, "ST 2022 3");
    EXPECT_EQ(channels[2].channel_number, 3u);
    EXPECT_EQ(channels[1].channel_number, 3u);
    // With three channels, position 3 is one past the end and is refused.
    EXPECT_FALSE(delete_video_channel(channels, 3));
}

// The old type's label must match at the very start and in the same case, and just that one
// occurrence is replaced: "SDI SDI" becomes "NDI SDI". A name starting with a different type's
// label, such as "NDI 2" on an SDI channel, stays.
TEST(VideoChannels, TypeChangeRenamesOnlyANameStartingWithTheOldType) {
    const struct {
        const char* name;
        VideoSourceType before, after;
        const char* expected;
    } cases[] = {
        {"SDI 4", VideoSourceType::SDI, VideoSourceType::ST2110, "ST 2110 4"},
        {"ST 2110 4", VideoSourceType::ST2110, VideoSourceType::NDI, "NDI 4"},
        {"SDI", VideoSourceType::SDI, VideoSourceType::ST2022, "ST 2022"},
        {"Camera SDI 4", VideoSourceType::SDI, VideoSourceType::NDI, "Camera SDI 4"},
        {"sdi 4", VideoSourceType::SDI, VideoSourceType::NDI, "sdi 4"},
        {"SDI SDI", VideoSourceType::SDI, VideoSourceType::NDI, "NDI SDI"},
        {"NDI 2", VideoSourceType::SDI, VideoSourceType::ST2110, "NDI 2"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        rename_for_type_change(name, c.before, c.after);
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

TEST(VideoChannels, CountTextListsTypesWithChannelsInTypeOrder) {
    std::vector<SdiChannel> channels;
    // ST 2110 is added first, yet the text starts with SDI: the order comes from the type, not
    // from the list.
    for (VideoSourceType t : {VideoSourceType::ST2110, VideoSourceType::SDI, VideoSourceType::SDI,
                              VideoSourceType::SDI})
        add_video_channel(channels, t);
    EXPECT_EQ(channel_count_text(channels), "Total Channels: SDI (3) ST 2110 (1)");
    add_video_channel(channels, VideoSourceType::ST2022);
    add_video_channel(channels, VideoSourceType::NDI);
    EXPECT_EQ(channel_count_text(channels), "Total Channels: SDI (3) NDI (1) ST 2110 (1) ST 2022 (1)");
}

TEST(VideoChannels, GroupingByGroupOrderWithMissingGroupsUngrouped) {
    const std::vector<VideoSourceGroup> groups = {
        {.id = new_uuid_v4(), .name = "A"}, {.id = new_uuid_v4(), .name = "Empty"}, {.id = new_uuid_v4(), .name = "B"}};
    VideoSourceGroup twin = groups[0];  // a file may repeat an id: the first group counts
    twin.name = "A again";
    std::vector<VideoSourceGroup> with_twin = groups;
    with_twin.push_back(twin);

    // Channel 1 keeps no group and channel 3 names an unknown one; both end up in ungrouped, in
    // list order.
    std::vector<SdiChannel> channels(6);
    channels[0].group_id = groups[2].id;
    channels[2].group_id = groups[0].id;
    channels[3].group_id = new_uuid_v4();  // a group that no longer exists
    channels[4].group_id = groups[2].id;
    channels[5].group_id = groups[0].id;

    const ChannelGrouping grouping = group_channels(channels, with_twin);
    // There is one member list per group, empty ones included, so members[k] belongs to
    // with_twin[k]. The twin's list stays empty because channels 2 and 5 went to the first group
    // with that id.
    ASSERT_EQ(grouping.members.size(), 4u);
    EXPECT_EQ(grouping.members[0], (std::vector<size_t>{2, 5}));
    EXPECT_TRUE(grouping.members[1].empty());
    EXPECT_EQ(grouping.members[2], (std::vector<size_t>{0, 4}));
    EXPECT_TRUE(grouping.members[3].empty());
    EXPECT_EQ(grouping.ungrouped, (std::vector<size_t>{1, 3}));
}

}  // namespace
}  // namespace tarrow
