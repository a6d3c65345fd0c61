// The video channel list of the routing editor, driven through real frames:
// adding, the header row, group and slot-count choices, deleting, and
// expanding and collapsing channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixtures.h"
#include "shell/frame_fixtures.h"
#include "shell/frame_harness.h"
#include "model/uuid.h"
#include "model/video.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::centre;
using testing::FrameHarness;

// Matched as a part of the window name, because ImGui names a child window after its parent and
// adds an id, so the full name is not fixed.
constexpr std::string_view kColumn = "video_column_scroll";

std::string glyph(char32_t cp) { return icon_to_string(cp); }

// Rebuilds the id of a channel's field from a prefix and the channel's UUID. It depends on neither
// name nor position, so a test can go on finding the field after it has renamed the channel or
// changed its type.
std::string field_id(const char* prefix, const SdiChannel& channel) {
    const UuidText text = uuid_text(channel.id);
    return prefix + std::string(text.data(), text.size());
}

// Items of the last frame in the video column with this text, in drawing order.
std::vector<const DrawnItem*> column_items(const FrameHarness& h, std::string_view text) {
    // The pointers refer to items kept by the harness for the last frame, so use them before the
    // next frame is drawn and call this again afterwards. Index 0 is the item drawn first.
    std::vector<const DrawnItem*> out;
    for (const DrawnItem& item : h.drawn())
        if (item.text == text && item.window.find(kColumn) != std::string::npos) out.push_back(&item);
    return out;
}

// Builds the expected header from the model's current values. An enabled SDI channel named "SDI 3"
// with a count of 2 gives "SDI - SDI 3 (2 embedded channels) " and the check glyph. The number is
// the stored count, not the length of the slot list.
std::string header_of(const SdiChannel& c) {
    return std::string(shown_name(c.source_type)) + " - " + c.name + " (" + std::to_string(c.embedded_audio_count) +
           " embedded channels) " + glyph(c.enabled ? icon::check_circle : icon::cancel);
}

TEST(VideoColumn, EmptyListShowsTheControlsAndTwoHints) {
    FrameHarness h;
    h.frame();
    EXPECT_TRUE(h.drew(glyph(icon::videocam) + " Video Sources"));
    EXPECT_TRUE(h.drew(glyph(icon::add) + " Add ST 2022"));
    EXPECT_TRUE(h.drew("Video Source Groups:"));
    EXPECT_TRUE(h.drew("(0 groups)"));
    EXPECT_TRUE(h.drew("Click '+ Add Video Source' above to create your first video source."));
    EXPECT_TRUE(h.drew("Each video source can have 0-32 embedded audio channels."));
    for (const char* absent : {"Ungrouped Channels", "Colors: Green = Assigned, Red = Muted, Gray = Unassigned"})
        EXPECT_FALSE(h.drew(absent)) << absent;
    // Compared by its start, since the rest of the totals line changes with the channels.
    for (const DrawnItem& item : h.drawn()) EXPECT_FALSE(item.text.starts_with("Total Channels")) << item.text;
}

TEST(VideoColumn, AddButtonsNumberNameAndSizeNewChannels) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click(glyph(icon::add) + " Add NDI"));
    ASSERT_EQ(h.app.sdi_channels.size(), 1u);
    EXPECT_EQ(h.app.sdi_channels[0].name, "NDI 1");
    // With an empty list there is no first channel to copy the count from, so the new channel gets
    // 16 slots.
    EXPECT_EQ(h.app.sdi_channels[0].assignments.size(), 16u);
    EXPECT_TRUE(h.app.modified);
    h.frame();
    EXPECT_TRUE(h.drew("\U0001F4A1 New video channels will default to 16 embedded channels (same as first channel)"));
    EXPECT_TRUE(h.drew("Ungrouped Channels"));
    EXPECT_TRUE(h.drew(header_of(h.app.sdi_channels[0])));
    EXPECT_TRUE(h.drew("Click squares: Unassigned/Assigned -> Muted -> Clear. Use drag & drop to assign."));

    // The first channel's count, when a channel can have it; else 16.
    const struct {
        uint64_t first_count;
        const char* button;
        uint64_t expected;
    } cases[] = {{4, " Add SDI", 4}, {0, " Add ST 2110", 0}, {32, " Add ST 2022", 32}, {1000000, " Add SDI", 16}};
    // Each round changes the first channel's stored count and leaves its slot list alone, so the
    // size of the new channel must follow the count. 4, 0 and 32 are taken over, zero included,
    // while 1000000 falls back to 16. The hint has to announce the same number that the button
    // used.
    for (const auto& c : cases) {
        h.app.sdi_channels[0].embedded_audio_count = c.first_count;
        // Cleared in each round, or the flag left by the previous click would satisfy the check
        // below.
        h.app.modified = false;
        ASSERT_TRUE(h.click(glyph(icon::add) + c.button)) << c.button;
        EXPECT_EQ(h.app.sdi_channels.back().assignments.size(), c.expected) << c.first_count;
        EXPECT_TRUE(h.app.modified);
        h.frame();
        EXPECT_TRUE(h.drew("\U0001F4A1 New video channels will default to " + std::to_string(c.expected) +
                           " embedded channels (same as first channel)"));
    }
    // The number counts channels of every type: this is the second SDI channel but the fifth in
    // the list, after one NDI and the four rounds above.
    EXPECT_EQ(h.app.sdi_channels.back().name, "SDI 5");
    EXPECT_TRUE(h.drew("Total Channels: SDI (2) NDI (1) ST 2110 (1) ST 2022 (1)"));
}

TEST(VideoColumn, EveryEditOfTheHeaderRowAndLocationMarksModified) {
    FrameHarness h;
    h.app.sdi_channels = {new_sdi_channel(4, 2)};
    h.app.sdi_channels[0].name = "SDI 4";
    // The reference stays valid because nothing is added to or removed from the vector in this
    // test. Through it the checks read the live model after each edit.
    const SdiChannel& c = h.app.sdi_channels[0];
    h.frame();

    ASSERT_TRUE(h.choose(field_id("video_type_", c), "ST 2110"));
    EXPECT_EQ(c.source_type, VideoSourceType::ST2110);
    // The old name "SDI 4" starts with the old type's name, so that part is replaced and the rest
    // is kept: "ST 2110 4".
    EXPECT_EQ(c.name, "ST 2110 4");
    EXPECT_TRUE(h.app.modified);

    h.app.modified = false;
    // The name holds a printf format and ImGui's "##" label separator. Both must be stored as
    // typed and, in the header check further down, drawn as plain text.
    ASSERT_TRUE(h.type_into(field_id("name_", c), "Cam %s ##1"));
    EXPECT_EQ(c.name, "Cam %s ##1");
    EXPECT_TRUE(h.app.modified);
    h.app.modified = false;
    ASSERT_TRUE(h.choose(field_id("video_type_", c), "NDI"));
    EXPECT_EQ(c.name, "Cam %s ##1") << "a name not starting with the type stays";
    EXPECT_TRUE(h.app.modified);

    h.app.modified = false;
    ASSERT_TRUE(h.toggle(field_id("enabled_", c)));
    EXPECT_FALSE(c.enabled);
    EXPECT_TRUE(h.app.modified);

    h.app.modified = false;
    // This field is found by its hint text instead of an id, which is clear here because the list
    // has a single channel.
    ASSERT_TRUE(h.type_into("Router output, IP address, NDI source, etc.", "Router out 7"));
    EXPECT_EQ(c.location, "Router out 7");
    EXPECT_TRUE(h.app.modified);
    // A fresh frame is needed before the header is compared. By now it must show NDI, the typed
    // name and the cancel glyph, since the channel was disabled above.
    h.frame();
    EXPECT_TRUE(h.drew(header_of(c)));

    // Choosing the type it already has changes nothing.
    h.app.modified = false;
    ASSERT_TRUE(h.choose(field_id("video_type_", c), "NDI"));
    EXPECT_FALSE(h.app.modified);
}

TEST(VideoColumn, GroupChoiceMovesTheChannelAndMissingGroupsCountAsUngrouped) {
    FrameHarness h;
    // Two groups with one name: told apart by their ids, not their names.
    h.app.video_groups = {{.id = new_uuid_v4(), .name = "Same %d"}, {.id = new_uuid_v4(), .name = "Same %d"}};
    h.app.sdi_channels = {new_sdi_channel(1, 2), new_sdi_channel(2, 2)};
    h.app.sdi_channels[1].group_id = new_uuid_v4();  // names a group that is gone
    const SdiChannel& first = h.app.sdi_channels[0];
    const SdiChannel& orphan = h.app.sdi_channels[1];
    h.frame();
    EXPECT_TRUE(h.drew("Ungrouped Channels"));
    EXPECT_TRUE(h.drew(header_of(orphan))) << "a channel whose group is gone is still listed";
    // The stored id matches neither group, so the choice reads "None", although the channel still
    // carries that id.
    EXPECT_EQ(h.find_field(field_id("video_group_", orphan))->text, "None");

    ASSERT_TRUE(h.choose(field_id("video_group_", first), "Same %d"));  // the last entry: the second group
    EXPECT_EQ(first.group_id, h.app.video_groups[1].id);
    EXPECT_TRUE(h.app.modified);
    h.frame();
    size_t group_headers = 0;
    // The channel's own group choice shows the same text, so only labels are counted. Without that
    // test on the kind, the combo would be counted as a section header too.
    for (const DrawnItem* item : column_items(h, "Same %d")) group_headers += item->kind == DrawnKind::Label;
    EXPECT_EQ(group_headers, 1u) << "only the group with channels has a section";
    EXPECT_TRUE(h.drew("(1 channels)"));
    EXPECT_EQ(h.find_field(field_id("video_group_", first))->text, "Same %d");

    h.app.modified = false;
    ASSERT_TRUE(h.choose(field_id("video_group_", first), "None"));
    // Ungrouped is stored as an empty optional, not as a special id.
    EXPECT_FALSE(first.group_id);
    EXPECT_TRUE(h.app.modified);
}

TEST(VideoColumn, SlotCountChoiceResizesThroughTheModel) {
    FrameHarness h;
    h.app.sdi_channels = {new_sdi_channel(1, 16)};
    SdiChannel& c = h.app.sdi_channels[0];
    // One assignment lies inside the first 8 slots and one outside, so shrinking to 8 must keep
    // index 1 and drop index 9.
    c.assignments[1].assigned = DanteChannel{.major = 1, .index = 2};
    c.assignments[9].assigned = DanteChannel{.major = 1, .index = 10};
    // A copy, because the slot itself is resized along with the list.
    const SdiAssignment kept = c.assignments[1];
    h.frame();

    ASSERT_TRUE(h.choose(field_id("sdi_embedded_count_", c), "8"));
    EXPECT_EQ(c.embedded_audio_count, 8u);
    ASSERT_EQ(c.assignments.size(), 8u);
    EXPECT_EQ(c.assignments[1], kept);
    EXPECT_TRUE(h.app.modified);

    ASSERT_TRUE(h.choose(field_id("sdi_embedded_count_", c), "16"));
    ASSERT_EQ(c.assignments.size(), 16u);
    // The assignment dropped by the cut to 8 must not return on growing again. Index 9 gets only
    // its default name, which counts from one: "CH10".
    EXPECT_EQ(c.assignments[9], (SdiAssignment{.name = "CH10"})) << "slots come back fresh";

    ASSERT_TRUE(h.choose(field_id("sdi_embedded_count_", c), "0"));
    EXPECT_TRUE(c.assignments.empty());
    h.frame();
    // With no slots the whole assignment section is left out, while the channel's header row is
    // still drawn.
    EXPECT_FALSE(h.drew("Embedded Channel Assignments:"));
    EXPECT_TRUE(h.drew(header_of(c)));

    // A count no choice offers (from a file) is shown as its number, no entry chosen.
    set_embedded_audio_count(c, 20);
    h.app.modified = false;
    h.frame();
    const DrawnItem* combo = h.find_field(field_id("sdi_embedded_count_", c));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->text, "20");
    // The click opens the list, and its entries can be read only after the next frame. The item's
    // centre is worked out before that, while the pointer still refers to the current frame.
    h.click_at(centre(*combo));
    h.frame();
    size_t entries = 0;
    for (const DrawnItem& item : h.drawn()) {
        if (item.kind != DrawnKind::ComboEntry) continue;
        ++entries;
        EXPECT_FALSE(item.checked) << item.text;
    }
    EXPECT_EQ(entries, 6u);
    // The list is still open here, so this clicks the entry directly. A count outside the choices
    // can thus be replaced by an ordinary one.
    ASSERT_TRUE(h.click("32"));
    EXPECT_EQ(c.assignments.size(), 32u);
    EXPECT_TRUE(h.app.modified);
}

TEST(VideoColumn, DeleteRemovesTheChannelWithItsSlots) {
    FrameHarness h;
    h.app.sdi_channels = {new_sdi_channel(1, 2), new_sdi_channel(2, 2), new_sdi_channel(3, 2)};
    h.app.sdi_channels[1].assignments[0].assigned = DanteChannel{.major = 1, .index = 1};
    // Copied before the click, so the check at the end also shows that the two remaining channels
    // came through unchanged and in order.
    const std::vector<SdiChannel> before = h.app.sdi_channels;
    h.frame();
    const auto deletes = column_items(h, glyph(icon::delete_bin));
    ASSERT_EQ(deletes.size(), 3u);
    ASSERT_TRUE(h.hover(glyph(icon::delete_bin)));
    EXPECT_TRUE(h.drew("Delete this video channel"));
    h.frame();
    // The buttons are looked up again because hovering and the extra frame have replaced the items
    // found earlier. Index 1 is the second channel's button, as the buttons are drawn in list
    // order.
    h.click_at(centre(*column_items(h, glyph(icon::delete_bin))[1]));
    EXPECT_EQ(h.app.sdi_channels, (std::vector<SdiChannel>{before[0], before[2]}));
    EXPECT_TRUE(h.app.modified);
}

TEST(VideoColumn, ExpandAndCollapseAll) {
    FrameHarness h;
    ImGui::GetIO().DisplaySize = ImVec2(1600, 2400);  // room for all four open sections
    for (uint32_t n = 1; n <= 4; ++n) h.app.sdi_channels.push_back(new_sdi_channel(n, 2));
    h.frame();
    EXPECT_EQ(column_items(h, "Embedded Channel Assignments:").size(), 4u) << "every channel starts open";
    ASSERT_TRUE(h.click(glyph(icon::expand_less) + " Collapse All"));
    // Collapsing all channels counts as an edit, unlike opening a single section, which is checked
    // below to leave the flag clear.
    EXPECT_TRUE(h.app.modified);
    h.frame();
    EXPECT_TRUE(column_items(h, "Embedded Channel Assignments:").empty());

    // Opening one channel's section is a view change; 1 or 2 of 4 open: "Expand All".
    h.app.modified = false;
    for (int opened = 1; opened <= 3; ++opened) {
        // Index 0 is the first channel still closed, since an opened one no longer draws this
        // glyph alone. The "Expand All" button does not match, because its text is longer than the
        // glyph.
        h.click_at(centre(*column_items(h, glyph(icon::expand_more))[0]));
        h.frame();
        EXPECT_EQ(column_items(h, "Embedded Channel Assignments:").size(), static_cast<size_t>(opened));
        // The button changes when more than half are open: 2 of 4 is exactly half and still offers
        // "Expand All", 3 of 4 offers "Collapse All".
        EXPECT_EQ(h.drew(glyph(icon::expand_less) + " Collapse All"), opened == 3) << opened;
        EXPECT_EQ(h.drew(glyph(icon::expand_more) + " Expand All"), opened < 3) << opened;
    }
    EXPECT_FALSE(h.app.modified);
    ASSERT_TRUE(h.click(glyph(icon::expand_less) + " Collapse All"));
    ASSERT_TRUE(h.click(glyph(icon::expand_more) + " Expand All"));
    h.frame();
    EXPECT_EQ(column_items(h, "Embedded Channel Assignments:").size(), 4u);

    // With one channel, one open section is more than half.
    h.app.sdi_channels.resize(1);
    h.frame();
    EXPECT_TRUE(h.drew(glyph(icon::expand_less) + " Collapse All"));
}

TEST(VideoColumn, ChannelsWithOneNameOrOneIdKeepTheirOwnFields) {
    FrameHarness h;
    h.app.sdi_channels = {new_sdi_channel(1, 2), new_sdi_channel(2, 2), new_sdi_channel(3, 2)};
    for (SdiChannel& c : h.app.sdi_channels) c.name = "Cam ##%s";
    h.app.sdi_channels[2].id = h.app.sdi_channels[1].id;  // a hand-edited file may repeat an id
    h.frame();
    // The second and third channels now share this field id as well as their name. The text must
    // reach the third alone, so the widgets need something besides the channel id to tell them
    // apart.
    ASSERT_TRUE(h.type_into(field_id("name_", h.app.sdi_channels[2]), "Third"));
    EXPECT_EQ(h.app.sdi_channels[0].name, "Cam ##%s");
    EXPECT_EQ(h.app.sdi_channels[1].name, "Cam ##%s");
    EXPECT_EQ(h.app.sdi_channels[2].name, "Third");
    EXPECT_TRUE(h.drew("SDI - Cam ##%s (2 embedded channels) " + glyph(icon::check_circle)));
}

}  // namespace
}  // namespace tarrow
