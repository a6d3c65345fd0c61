// Builders of new sources, adding whole groups, and the MADI renumbering.
#include "editor/source_builders.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/source_actions.h"
#include "model/labels.h"
#include "editor/editor_fixtures.h"

namespace tarrow {
namespace {

using testing::channel_holding;
using testing::SourceLists;

// "1.01 L", "1.02": a MADI list written compactly.
std::vector<std::string> madi_numbers(const std::vector<MadiChannel>& list) {
    std::vector<std::string> out;
    for (const MadiChannel& c : list) {
        // Cuts off the leading "M ", so "M 1.01 L" becomes "1.01 L".
        std::string s = audio_source_short_label(AudioSource{c}).substr(2);
        out.push_back(s);
    }
    return out;
}

MadiChannel madi(uint32_t major, uint32_t minor, std::string side, std::string description = "") {
    return MadiChannel{.major = major, .minor = minor, .side = std::move(side), .description = std::move(description)};
}

// The slot must hold a MADI source: an empty slot would be undefined behaviour, and another kind
// makes std::get throw. The result refers into the slot, so it shows the state after the latest
// renumbering.
const MadiChannel& slot_madi(const SdiChannel& channel, size_t slot) {
    return std::get<MadiChannel>(*channel.assignments[slot].assigned);
}

TEST(SourceBuilders, RangesPairsAndStreams) {
    // Both ends of the range belong to it: 1 to 64 gives 64 channels, and a start above the end,
    // as in 5 to 4 below, gives none.
    const auto dante = build_range_channels<DanteChannel>(5, 1, 64);
    ASSERT_EQ(dante.size(), 64u);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(dante[i], (DanteChannel{.major = 5, .index = i + 1}));
    EXPECT_TRUE(build_range_channels<MilanChannel>(1, 5, 4).empty());
    // The top of the range ends the loop instead of wrapping.
    EXPECT_EQ(build_range_channels<WavesChannel>(1, UINT32_MAX - 1, UINT32_MAX).size(), 2u);

    const auto embedded = build_range_embedded_channels(3, 32, 1, 32);
    ASSERT_EQ(embedded.size(), 32u);
    EXPECT_EQ(embedded[31], (EmbeddedChannel{.group = 3, .index = 32, .group_size = 32}));

    EXPECT_EQ(build_aes_pair(4), (std::vector<AesChannel>{{4, "L", false, ""}, {4, "R", false, ""}}));

    // Both schemes hold 64 channels. The sequential one counts 1.01 to 1.64, the paired one uses
    // 32 numbers with an L and an R each, so position 63 is number 63 / 2 + 1 = 32, side R.
    const auto sequential = default_madi_stream(true);
    const auto paired = default_madi_stream(false);
    ASSERT_EQ(sequential.size(), 64u);
    ASSERT_EQ(paired.size(), 64u);
    EXPECT_EQ(madi_numbers(sequential).front(), "1.01");
    EXPECT_EQ(madi_numbers(sequential).back(), "1.64");
    EXPECT_EQ(madi_numbers(paired)[0], "1.01 L");
    EXPECT_EQ(madi_numbers(paired)[1], "1.01 R");
    EXPECT_EQ(madi_numbers(paired)[63], "1.32 R");
    for (const MadiChannel& c : paired) EXPECT_TRUE(!c.muted && c.description.empty());
}

TEST(SourceBuilders, DeleteGroupKeepsTheOthersInOrder) {
    // The two records of group 1 are separated by another group, so removal cannot rely on a group
    // being one contiguous run. The return value counts the removed records and is 0 for an absent
    // group.
    std::vector<EmbeddedChannel> list{{.group = 1, .index = 1}, {.group = 2, .index = 1}, {.group = 1, .index = 2},
                                      {.group = 3, .index = 1}};
    EXPECT_EQ(delete_group_channels(list, 1), 2u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].group, 2u);
    EXPECT_EQ(list[1].group, 3u);
    EXPECT_EQ(delete_group_channels(list, 7), 0u);
}

TEST(AddSources, EveryKindTakesTheNextNumber) {
    // In an empty list the first group gets number 1.
    SourceLists empty;
    for (SourceKind kind : {SourceKind::Madi, SourceKind::Dante, SourceKind::Waves, SourceKind::Milan,
                            SourceKind::Aes, SourceKind::Embedded})
        EXPECT_TRUE(add_sources(kind, empty.refs(), false, 16));
    ASSERT_EQ(empty.madi.size(), 64u);
    EXPECT_EQ(empty.dante.size(), 64u);
    EXPECT_EQ(empty.waves.size(), 128u);
    ASSERT_EQ(empty.milan.size(), 128u);
    EXPECT_EQ(empty.aes, build_aes_pair(1));
    EXPECT_EQ(empty.embedded, build_range_embedded_channels(1, 16, 1, 16));
    // The false passed above selects the paired scheme, so the last of the 64 MADI channels is
    // 1.32 R.
    EXPECT_EQ(empty.madi.back(), madi(1, 32, "R"));
    EXPECT_EQ(empty.milan.back(), (MilanChannel{.major = 1, .index = 128}));

    // Gaps are never filled; ignored records count; appended at the end.
    SourceLists l;
    // The next number is one above the highest, wherever that stands in the list: with 3 and 1
    // present it is 4, although 2 is free.
    l.dante = {{.major = 3, .index = 1}, {.major = 1, .index = 1}};
    // Ignored, but its number 5 is still taken, so the new Waves group becomes 6.
    l.waves = {{.major = 5, .index = 1, .muted = true}};
    l.aes = {{3, "L", false, ""}, {3, "R", false, ""}};
    l.madi = {madi(2, 1, "")};
    ASSERT_TRUE(add_sources(SourceKind::Dante, l.refs(), false, 8));
    ASSERT_TRUE(add_sources(SourceKind::Waves, l.refs(), false, 8));
    ASSERT_TRUE(add_sources(SourceKind::Aes, l.refs(), false, 8));
    ASSERT_TRUE(add_sources(SourceKind::Madi, l.refs(), true, 8));
    // Two existing records plus a group of 64. The new ones start at position 2, behind the old
    // ones.
    ASSERT_EQ(l.dante.size(), 66u);
    EXPECT_EQ(l.dante[2], (DanteChannel{.major = 4, .index = 1}));
    ASSERT_GT(l.waves.size(), 1u);
    EXPECT_EQ(l.waves[1].major, 6u);
    ASSERT_EQ(l.aes.size(), 4u);
    EXPECT_EQ(std::vector<AesChannel>(l.aes.begin() + 2, l.aes.end()), build_aes_pair(4));
    ASSERT_EQ(l.madi.size(), 65u);
    EXPECT_EQ(madi_numbers(l.madi)[1], "3.01");
    EXPECT_EQ(madi_numbers(l.madi)[64], "3.64");
}

TEST(AddSources, AtTheTopOfTheRangeNothingIsAdded) {
    SourceLists l;
    // One above this maximum would wrap to 0, so the call has to refuse and return false instead
    // of adding a group with a wrong number.
    l.madi = {madi(UINT32_MAX, 1, "L")};
    l.dante = {{.major = UINT32_MAX, .index = 1}};
    l.waves = {{.major = UINT32_MAX, .index = 1}};
    l.milan = {{.major = UINT32_MAX, .index = 1}};
    l.aes = {{UINT32_MAX, "L", false, ""}};
    l.embedded = {{.group = UINT32_MAX, .index = 1, .group_size = 8}};
    const SourceLists before = l;
    for (SourceKind kind : {SourceKind::Madi, SourceKind::Dante, SourceKind::Waves, SourceKind::Milan,
                            SourceKind::Aes, SourceKind::Embedded})
        EXPECT_FALSE(add_sources(kind, l.refs(), false, 8)) << static_cast<int>(kind);
    EXPECT_EQ(l.madi, before.madi);
    EXPECT_EQ(l.aes, before.aes);
    EXPECT_EQ(l.embedded, before.embedded);
    // Each of these three lists started with one record, so a total of 3 means that none of them
    // grew.
    EXPECT_EQ(l.dante.size() + l.waves.size() + l.milan.size(), 3u);

    // One below the top still adds, numbered with the top.
    l.aes = {{UINT32_MAX - 1, "R", false, ""}};
    // The highest number here is one below the maximum, so the new pair gets the maximum itself,
    // which is still valid.
    EXPECT_TRUE(add_sources(SourceKind::Aes, l.refs(), false, 8));
    EXPECT_EQ(l.aes.back(), (AesChannel{UINT32_MAX, "R", false, ""}));
}

TEST(MadiRenumbering, Schemes) {
    struct Case {
        const char* what;
        std::vector<MadiChannel> list;
        bool sequential;
        std::vector<std::string> want;
    };
    // Within a stream the channels are sorted and counted anew: 7, 1, 3 become first, second and
    // third, which gives 1.01 L, 1.01 R, 1.02 L for pairs and would give 1 to 3 in sequence.
    // Streams sort as numbers, so 10 follows 2. Pairing needs a list without any side, while going
    // sequential needs at least one side. Otherwise the list stays as it is, unsorted and with its
    // gaps.
    const Case cases[] = {
        {"paired to sequential", {madi(1, 1, "L"), madi(1, 1, "R"), madi(1, 2, "L"), madi(1, 2, "R")}, true,
         {"1.01", "1.02", "1.03", "1.04"}},
        {"five sequential to paired",
         {madi(1, 1, ""), madi(1, 2, ""), madi(1, 3, ""), madi(1, 4, ""), madi(1, 5, "")}, false,
         {"1.01 L", "1.01 R", "1.02 L", "1.02 R", "1.03 L"}},
        {"gaps close", {madi(1, 7, ""), madi(1, 1, ""), madi(1, 3, "")}, false, {"1.01 L", "1.01 R", "1.02 L"}},
        {"gaps close going back", {madi(1, 1, "L"), madi(1, 4, "R"), madi(1, 9, "L")}, true,
         {"1.01", "1.02", "1.03"}},
        {"each stream on its own, list ends sorted",
         {madi(2, 3, ""), madi(10, 1, ""), madi(1, 2, ""), madi(2, 1, ""), madi(1, 5, "")}, false,
         {"1.01 L", "1.01 R", "2.01 L", "2.01 R", "10.01 L"}},
        {"mixed list becomes sequential", {madi(1, 1, "L"), madi(1, 1, ""), madi(2, 4, "")}, true,
         {"1.01", "1.02", "2.01"}},
        {"mixed list never becomes paired", {madi(1, 1, "L"), madi(1, 4, ""), madi(2, 4, "")}, false,
         {"1.01 L", "1.04", "2.04"}},
        {"already sequential", {madi(1, 5, ""), madi(1, 2, "")}, true, {"1.05", "1.02"}},
        {"already paired", {madi(1, 5, "R"), madi(1, 2, "L")}, false, {"1.05 R", "1.02 L"}},
        {"empty list to paired", {}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<MadiChannel> list = c.list;
        // No slots here; how slot copies follow is covered by the tests after this one.
        std::vector<SdiChannel> none;
        renumber_madi_channels(list, none, c.sequential);
        EXPECT_EQ(madi_numbers(list), c.want) << c.what;
    }
}

TEST(MadiRenumbering, SlotCopiesFollowTheirSources) {
    // Going sequential gives these records 1.01, 1.02, 1.03, 1.04 and 2.01 in this order, since
    // each stream starts again at 1.
    std::vector<MadiChannel> list{madi(1, 1, "L", "Host"), madi(1, 1, "R"), madi(1, 2, "L"), madi(1, 2, "R"),
                                  madi(2, 1, "L")};
    list[3].muted = true;
    // Copies taken before later edits: the description of 1.02 R was typed
    // afterwards, and 1.01 L's description changed since.
    MadiChannel stale = list[0];
    stale.description = "Old host";
    // The first copy lacks the ignore flag and description its record gets, the second has an
    // outdated description, and the last has numbers no record carries. Matching therefore has to
    // rest on the numbers and side.
    std::vector<SdiChannel> sdi{
        channel_holding({AudioSource{madi(1, 2, "R")}, AudioSource{stale}, AudioSource{DanteChannel{1, 2}}}),
        channel_holding({AudioSource{madi(2, 1, "L")}, AudioSource{madi(9, 9, "L", "gone")}})};
    // This mutes the slot, which is separate from the ignore flag of the source inside it.
    // Renumbering replaces the source but not the slot's own mute flag or notes.
    sdi[0].assignments[0].muted = true;
    sdi[0].assignments[0].notes = "checked";
    list[3].description = "Guest";

    // Afterwards no record is called 1.02 R any more, so copies have to be matched by the numbers
    // the records had before the change.
    renumber_madi_channels(list, sdi, true);
    EXPECT_EQ(madi_numbers(list), (std::vector<std::string>{"1.01", "1.02", "1.03", "1.04", "2.01"}));
    // 1.02 R became 1.04 and the copy took the source's record, ignore flag
    // and description included; the slot's own fields stay.
    EXPECT_EQ(slot_madi(sdi[0], 0), list[3]);
    EXPECT_TRUE(sdi[0].assignments[0].muted);
    EXPECT_EQ(sdi[0].assignments[0].notes, "checked");
    EXPECT_EQ(slot_madi(sdi[0], 1), list[0]) << "a copy with an older description still follows";
    EXPECT_EQ(std::get<DanteChannel>(*sdi[0].assignments[2].assigned), (DanteChannel{1, 2}));
    EXPECT_EQ(slot_madi(sdi[1], 0), list[4]);
    EXPECT_EQ(slot_madi(sdi[1], 1), madi(9, 9, "L", "gone")) << "a copy of no source stays";

    // And back: the copies keep following.
    renumber_madi_channels(list, sdi, false);
    EXPECT_EQ(slot_madi(sdi[0], 0), list[3]);
    // The fourth channel of the stream becomes the second half of the second pair, which is the
    // number it had at the start.
    EXPECT_EQ(audio_source_short_label(*sdi[0].assignments[0].assigned), "M 1.02 R");
    EXPECT_EQ(slot_madi(sdi[0], 1), list[0]);
}

TEST(MadiRenumbering, TwinSourcesBothGiveTheFirstOnesNumbers) {
    // The first and third records are identical, so a copy cannot tell which of them it came from.
    // After sorting, 1.01 L leads and the twins get 1.02 and 1.03; both copies take the numbers of
    // the earlier twin, 1.02.
    std::vector<MadiChannel> list{madi(1, 2, "L", "x"), madi(1, 1, "L"), madi(1, 2, "L", "x")};
    std::vector<SdiChannel> sdi{channel_holding({AudioSource{list[0]}, AudioSource{list[2]}})};
    renumber_madi_channels(list, sdi, true);
    EXPECT_EQ(madi_numbers(list), (std::vector<std::string>{"1.01", "1.02", "1.03"}));
    EXPECT_EQ(slot_madi(sdi[0], 0).minor, 2u);
    EXPECT_EQ(slot_madi(sdi[0], 1).minor, 2u);
}

TEST(MadiNumberingToggle, FlipsTheSchemeAndReportsAChangeOnlyWithChannels) {
    std::vector<MadiChannel> list;
    std::vector<SdiChannel> sdi;
    bool sequential = false;
    // With no channels there is nothing to report as changed, but the flag flips all the same, so
    // the next group added uses the new scheme if the caller passes the flag on.
    EXPECT_FALSE(toggle_madi_numbering(sequential, list, sdi));
    EXPECT_TRUE(sequential);

    list = {madi(1, 1, ""), madi(1, 2, "")};
    EXPECT_TRUE(toggle_madi_numbering(sequential, list, sdi));  // now paired
    EXPECT_EQ(madi_numbers(list), (std::vector<std::string>{"1.01 L", "1.01 R"}));
    sequential = true;  // the flag and the list disagree, as after opening another file
    // The flag goes from true to false, which asks for pairs, and the list is paired already. The
    // records stay as they are, yet the result is true, since it depends on having channels and
    // not on comparing them.
    EXPECT_TRUE(toggle_madi_numbering(sequential, list, sdi)) << "a switch that changes nothing still counts";
    EXPECT_FALSE(sequential);
    EXPECT_EQ(madi_numbers(list), (std::vector<std::string>{"1.01 L", "1.01 R"}));
}

}  // namespace
}  // namespace tarrow
