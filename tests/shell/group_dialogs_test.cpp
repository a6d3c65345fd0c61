// The two group dialogs, opened from a section's action row and answered
// with their own buttons.
#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "shell/frame_fixtures.h"
#include "editor/group_dialogs_logic.h"
#include "shell/frame_harness.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::channel_holding;
using testing::click_in_section;
using testing::FrameHarness;

// The caption of the button that opens the number dialog, used to pick it out of a section's
// action row.
const std::string kTag = icon_to_string(icon::tag);

TEST(ChangeGroupNumberDialog, OpensFromTheRowAndRenumbersOnApply) {
    FrameHarness h;
    // Group 3 has two channels, so the renumbering must reach more than the first one. Group 4 is
    // there to be left alone and to serve as a number already taken.
    h.app.dante_channels = {{.major = 3, .index = 1}, {.major = 3, .index = 2}, {.major = 4, .index = 1}};
    h.app.waves_channels = {{.major = 7, .index = 1}};
    // The slot holds a Dante and a Waves channel with the same numbers, 3 and 2. A renumbering
    // that went by number and forgot the kind would change both.
    h.app.sdi_channels = {channel_holding({AudioSource{DanteChannel{.major = 3, .index = 2}},
                                           AudioSource{WavesChannel{.major = 3, .index = 2}}})};
    // The view decides which sections are drawn and so which buttons can be clicked: 1 brings up
    // the Dante groups, 2 the Waves groups and 5, further down, the embedded ones.
    h.app.source_view = 1;
    h.frame();
    ASSERT_TRUE(click_in_section(h, "Dante Group #3 (2 channels)", kTag));
    ASSERT_TRUE(h.app.group_number_request);
    EXPECT_EQ(h.app.group_number_request->source_kind, "Dante");
    EXPECT_EQ(h.app.group_number_request->group_number, 3u);
    // The field starts with the current number as text, which is why Apply is disabled when the
    // dialog opens.
    EXPECT_EQ(h.app.group_number_request->input_text, "3");
    EXPECT_FALSE(h.app.modified) << "opening the dialog is no edit";

    // Another group's button replaces the request.
    h.app.source_view = 2;
    h.frame();
    ASSERT_TRUE(click_in_section(h, "Waves Group #7 (1 channels)", kTag));
    EXPECT_EQ(h.app.group_number_request->source_kind, "Waves");
    EXPECT_EQ(h.app.group_number_request->input_text, "7");

    // Set directly, without a click, while the Waves view is still in front: the dialog works from
    // the request and not from the view.
    h.app.group_number_request = GroupNumberRequest{"Dante", 3, "3"};
    h.frame();
    ASSERT_TRUE(h.window_shown("Change Group Number"));
    EXPECT_TRUE(h.drew("Change Dante Group #3 to:"));
    const DrawnItem* current = h.find(icon_to_string(icon::info) + " This is the current number");
    ASSERT_TRUE(current);
    // ImGui keeps colour parts between 0 and 1, so the value is scaled back to the 0 to 255 range.
    EXPECT_FLOAT_EQ(current->color.x * 255, 160);
    EXPECT_FALSE(h.find("Apply", "Change Group Number")->enabled);

    // 4 is the number of the third Dante channel's group. Accepting it would merge two groups, so
    // the dialog warns and keeps Apply disabled.
    ASSERT_TRUE(h.type_into("Enter number (1-99)", "4"));
    EXPECT_TRUE(h.drew(icon_to_string(icon::warning) + " This group number already exists"));
    EXPECT_FALSE(h.find("Apply", "Change Group Number")->enabled);
    // Blanks around the number are allowed: " 12 " is free and becomes 12 when applied.
    ASSERT_TRUE(h.type_into("Enter number (1-99)", " 12 "));
    EXPECT_TRUE(h.find("Apply", "Change Group Number")->enabled);
    ASSERT_TRUE(h.click("Apply", "Change Group Number"));

    // The request is what keeps the dialog open, so Apply ends by clearing it. The window itself
    // is gone with the next frame.
    EXPECT_FALSE(h.app.group_number_request);
    EXPECT_EQ(h.app.dante_channels[0].major, 12u);
    EXPECT_EQ(h.app.dante_channels[1].major, 12u);
    EXPECT_EQ(h.app.dante_channels[2].major, 4u);
    // The copy in the slot is renumbered along with the channel list, otherwise the assignment
    // would point to a group that no longer exists. The Waves copy next to it keeps its 3.
    EXPECT_EQ(std::get<DanteChannel>(*h.app.sdi_channels[0].assignments[0].assigned).major, 12u);
    EXPECT_EQ(std::get<WavesChannel>(*h.app.sdi_channels[0].assignments[1].assigned).major, 3u);
    EXPECT_TRUE(h.app.modified);
    h.frame();
    EXPECT_FALSE(h.window_shown("Change Group Number"));
}

TEST(ChangeGroupNumberDialog, CancelOnlyCloses) {
    FrameHarness h;
    h.app.madi_channels = {{.major = 1, .minor = 1, .side = "L"}};
    const auto before = h.app.madi_channels;
    // The text 5 differs from the current number, so there is a pending change that Cancel has to
    // throw away.
    h.app.group_number_request = GroupNumberRequest{"MADI", 1, "5"};
    h.frame();
    ASSERT_TRUE(h.click("Cancel", "Change Group Number"));
    EXPECT_FALSE(h.app.group_number_request);
    EXPECT_EQ(h.app.madi_channels, before);
    EXPECT_FALSE(h.app.modified);

    // The editor sets the flag and never clears it.
    h.app.modified = true;
    h.frame();
    EXPECT_TRUE(h.app.modified);
}

TEST(RenameEmbeddedGroupDialog, StartsWithTheFirstRecordsNameAndAppliesAsTyped) {
    FrameHarness h;
    // The two records of group 2 disagree on the name, which shows that the title and the field
    // take the first one. Group 5 must come through the renaming untouched.
    h.app.embedded_channels = {{.group = 2, .index = 1, .group_size = 2, .group_name = "Cameras"},
                               {.group = 2, .index = 2, .group_size = 2, .group_name = "Other"},
                               {.group = 5, .index = 1, .group_size = 2, .group_name = "Keep"}};
    // The slot gets its own copy of the channel, name included, which the check after Apply
    // depends on.
    h.app.sdi_channels = {channel_holding({AudioSource{h.app.embedded_channels[0]}})};
    h.app.source_view = 5;
    h.frame();
    ASSERT_TRUE(click_in_section(h, "Embedded 'Cameras' (#2 (2 channels)", icon_to_string(icon::edit)));
    EXPECT_FALSE(h.app.modified);
    // The click only asks for the dialog; this frame draws it.
    h.frame();
    ASSERT_TRUE(h.window_shown("Rename Embedded Group"));
    EXPECT_TRUE(h.drew("Rename Embedded Group #2:"));
    ASSERT_TRUE(h.find_field("e.g., Camera 1, Microphone Array"));
    EXPECT_EQ(h.find_field("e.g., Camera 1, Microphone Array")->value, "Cameras");

    // The typed name lives across frames; an empty name is a name too.
    ASSERT_TRUE(h.type_into("e.g., Camera 1, Microphone Array", ""));
    h.frame();
    EXPECT_EQ(h.find_field("e.g., Camera 1, Microphone Array")->value, "");
    ASSERT_TRUE(h.click("Apply", "Rename Embedded Group"));
    // The new name goes to the whole group, including the record that was called "Other" before.
    EXPECT_EQ(h.app.embedded_channels[0].group_name, "");
    EXPECT_EQ(h.app.embedded_channels[1].group_name, "");
    EXPECT_EQ(h.app.embedded_channels[2].group_name, "Keep");
    EXPECT_EQ(std::get<EmbeddedChannel>(*h.app.sdi_channels[0].assignments[0].assigned).group_name, "Cameras")
        << "slot copies keep their name";
    // An empty name applied over "Cameras" is a change like any other.
    EXPECT_TRUE(h.app.modified);
    h.frame();
    EXPECT_FALSE(h.window_shown("Rename Embedded Group"));
    // Without a name the section falls back to its plain title, so it has to be looked for under a
    // different caption from now on.
    EXPECT_TRUE(h.drew("Embedded Group #2 (2 channels)"));

    // Cancel drops what was typed.
    h.app.modified = false;
    // The flag was cleared first, so that a change made by Cancel would be seen.
    ASSERT_TRUE(click_in_section(h, "Embedded 'Keep' (#5 (1 channels)", icon_to_string(icon::edit)));
    ASSERT_TRUE(h.type_into("e.g., Camera 1, Microphone Array", "Mics"));
    ASSERT_TRUE(h.click("Cancel", "Rename Embedded Group"));
    EXPECT_EQ(h.app.embedded_channels[2].group_name, "Keep");
    EXPECT_FALSE(h.app.modified);
}

// A dialog whose group goes while it is open (its "Delete entire group", or
// another configuration) closes instead of working on a group that is not
// there: Apply would renumber the slot copies of the deleted group.
TEST(GroupDialogs, CloseWhenTheirGroupIsGone) {
    const std::string kDelete = icon_to_string(icon::delete_bin);
    FrameHarness h;
    // Group 1 is the one to be deleted and also the one the slot uses. Group 2 remains in the
    // list.
    h.app.madi_channels = {{.major = 1, .minor = 1, .side = "L"}, {.major = 2, .minor = 1, .side = "L"}};
    h.app.embedded_channels = {{.group = 3, .index = 1, .group_size = 2, .group_name = "Cams"}};
    h.app.sdi_channels = {channel_holding({AudioSource{h.app.madi_channels[0]}})};
    h.frame();
    ASSERT_TRUE(click_in_section(h, "MADI Group #1 (1 channels)", kTag));
    h.frame();
    ASSERT_TRUE(h.window_shown("Change Group Number"));
    // Clicked while the number dialog is still up. The request must be dropped by the time this
    // returns, before a further frame could offer Apply.
    ASSERT_TRUE(click_in_section(h, "MADI Group #1 (1 channels)", kDelete));
    EXPECT_FALSE(h.app.group_number_request);
    h.frame();
    EXPECT_FALSE(h.window_shown("Change Group Number"));
    // The slot still holds its copy with number 1: neither deleting the group nor closing the
    // dialog touched it.
    EXPECT_EQ(std::get<MadiChannel>(*h.app.sdi_channels[0].assignments[0].assigned).major, 1u);

    h.app.source_view = 5;
    h.frame();
    ASSERT_TRUE(click_in_section(h, "Embedded 'Cams' (#3 (1 channels)", icon_to_string(icon::edit)));
    h.frame();
    ASSERT_TRUE(h.window_shown("Rename Embedded Group"));
    h.app.embedded_channels.clear();  // as when another configuration is loaded
    // The list was emptied between frames, so the dialog has to notice by itself that its group is
    // gone.
    h.frame();
    h.frame();
    EXPECT_FALSE(h.window_shown("Rename Embedded Group"));
    // The target is gone too: a new group 3 does not bring the dialog back.
    h.app.embedded_channels = {{.group = 3, .index = 1, .group_size = 2}};
    // If the dialog had merely hidden itself and kept its target, these frames would show it again
    // for the new group 3.
    h.frame();
    h.frame();
    EXPECT_FALSE(h.window_shown("Rename Embedded Group"));
}

// Every hint shows whole in its empty field: the group dialogs', the
// Location field's and the group windows'.
TEST(GroupDialogs, HintsFitTheirEmptyFields) {
    FrameHarness h;
    h.app.madi_channels = {{.major = 1, .minor = 1, .side = "L"}};
    h.app.embedded_channels = {{.group = 3, .index = 1, .group_size = 2}};
    h.app.sdi_channels = {channel_holding({AudioSource{h.app.madi_channels[0]}})};
    h.app.video_groups = {{Uuid{{1}}, "Studio", "", std::nullopt}};
    // The text is left empty on purpose, as a hint is shown only in an empty field.
    h.app.group_number_request = GroupNumberRequest{"MADI", 1, ""};
    h.app.source_view = 5;
    h.frame();
    ASSERT_TRUE(click_in_section(h, "Embedded Group #3 (1 channels)", icon_to_string(icon::edit)));
    ASSERT_TRUE(h.type_into("e.g., Camera 1, Microphone Array", ""));
    // These windows are opened straight by their flags. All the dialogs are then up at once, so
    // one pass can look at the four hints.
    h.app.add_group_open = true;
    h.app.edit_groups_open = true;
    h.frame();
    h.frame();
    const std::string hints[] = {"Enter number (1-99)", "e.g., Camera 1, Microphone Array",
                                 "Router output, IP address, NDI source, etc.", "e.g., EVS Machine 1"};
    for (const std::string& hint : hints) {
        const DrawnItem* field = h.find_field(hint);
        ASSERT_TRUE(field) << hint;
        EXPECT_EQ(field->value, "") << hint;
        // The text may use the field's width less the padding on both sides. With a width of 300
        // and a padding of 4 a hint could be 292 wide.
        const float room = field->max.x - field->min.x - 2 * ImGui::GetStyle().FramePadding.x;
        EXPECT_LE(ui::text_width(hint), room) << hint;
    }
}

}  // namespace
}  // namespace tarrow
