// Video source groups on screen: the toolbar, the group sections of the
// channel list, and the Add, Edit and Reorder windows.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_fixtures.h"
#include "shell/frame_fixtures.h"
#include "editor/video_groups.h"
#include "shell/frame_harness.h"
#include "model/uuid.h"
#include "model/video.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::centre;
using testing::FrameHarness;

// These are parts of window names: the real titles start with an icon, and the reorder title also
// holds the group's name. ImGui takes a window's identity from "###" onwards, so that last part
// stays the same whichever group is shown.
constexpr std::string_view kAdd = "Add Video Source Group";
constexpr std::string_view kEdit = "Edit Video Source Groups";
constexpr std::string_view kReorder = "###reorder_channels";
constexpr std::string_view kColumn = "video_column_scroll";

std::string glyph(char32_t cp) { return icon_to_string(cp); }

// The palette square of that colour in the named window.
const DrawnItem* swatch(const FrameHarness& h, std::string_view window, Rgb color) {
    // Turns a colour part from 0..1 back into 0..255. The added half rounds to the nearest value:
    // 127.999 becomes 128, where a plain cast would give 127.
    const auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    // Stays null when no filled button has the colour, so callers check before they use it. If
    // several match, the last one drawn is returned. The pointer refers to the last frame's items.
    const DrawnItem* found = nullptr;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Button && item.fill.w > 0 && item.window.find(window) != std::string::npos &&
            Rgb{byte(item.fill.x), byte(item.fill.y), byte(item.fill.z)} == color)
            found = &item;
    return found;
}

size_t count_in(const FrameHarness& h, std::string_view window, DrawnKind kind) {
    size_t n = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching items.
    for (const DrawnItem& item : h.drawn()) n += item.kind == kind && item.window.find(window) != std::string::npos;
    return n;
}

TEST(VideoGroupWindows, AddWindowCreatesAGroupOrKeepsItsInputsOnCancel) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click(glyph(icon::add) + " Add Group"));
    EXPECT_TRUE(h.app.add_group_open);
    // The click only sets the open flag, so the window can be looked for after another frame.
    h.frame();
    ASSERT_TRUE(h.window_shown(glyph(icon::add) + " Add Video Source Group"));
    EXPECT_EQ(count_in(h, kAdd, DrawnKind::Button), 22u) << "20 swatches, Add Group and Cancel";
    ASSERT_TRUE(h.type_into("new_group_name", "Keep %s"));
    // The window name limits the search to the Add window. Cancel closes it without creating a
    // group, and the typed name stays in the app state for the next opening.
    ASSERT_TRUE(h.click(glyph(icon::cancel) + " Cancel", kAdd));
    EXPECT_FALSE(h.app.add_group_open);
    EXPECT_EQ(h.app.new_group_name_input, "Keep %s");
    EXPECT_TRUE(h.app.video_groups.empty());
    EXPECT_FALSE(h.app.modified);

    // Reopened through the flag itself, to show that the name is kept whichever way the window is
    // opened.
    h.app.add_group_open = true;
    h.frame();
    EXPECT_EQ(h.find_field("new_group_name")->value, "Keep %s");
    ASSERT_TRUE(h.type_into("e.g., EVS Machine 1", "Replays"));
    const DrawnItem* green = swatch(h, kAdd, kGroupColorPalette[9]);
    ASSERT_TRUE(green);
    h.click_at(centre(*green));
    EXPECT_EQ(h.app.new_group_color, kGroupColorPalette[9]);
    EXPECT_FALSE(h.app.modified) << "picking the next group's colour is no edit";
    // The button in the window carries the check glyph and the toolbar's the add glyph, so the two
    // "Add Group" labels differ.
    ASSERT_TRUE(h.click(glyph(icon::check) + " Add Group", kAdd));

    ASSERT_EQ(h.app.video_groups.size(), 1u);
    EXPECT_EQ(h.app.video_groups[0].name, "Keep %s");
    EXPECT_EQ(h.app.video_groups[0].description, "Replays");
    EXPECT_EQ(h.app.video_groups[0].color, kGroupColorPalette[9]);
    EXPECT_TRUE(h.app.modified);
    EXPECT_FALSE(h.app.add_group_open);
    EXPECT_TRUE(h.app.new_group_name_input.empty());
    // After a successful add the name is cleared and the colour moves on to palette entry 1, not
    // to the one after the picked entry 9.
    EXPECT_EQ(h.app.new_group_color, kGroupColorPalette[1]);
    h.frame();
    EXPECT_TRUE(h.drew("(1 groups)"));
    // Searched in the channel column alone, since the name may be drawn elsewhere.
    EXPECT_FALSE(h.drew("Keep %s", kColumn)) << "a group without channels has no section";
}

TEST(VideoGroupWindows, GroupSectionsCollapseAndOpenTheReorderWindow) {
    FrameHarness h;
    h.app.video_groups = {{.id = new_uuid_v4(), .name = "Cameras", .description = "Floor %s"}};
    const Uuid id = h.app.video_groups[0].id;
    h.app.sdi_channels = {new_sdi_channel(1, 2), new_sdi_channel(2, 2), new_sdi_channel(3, 2)};
    // Channels 1 and 3 join the group and channel 2 stays out, so the members are not next to each
    // other in the list.
    h.app.sdi_channels[0].group_id = id;
    h.app.sdi_channels[2].group_id = id;
    h.frame();
    EXPECT_TRUE(h.drew("Cameras", kColumn));
    EXPECT_TRUE(h.drew("(2 channels)"));
    EXPECT_TRUE(h.drew("Floor %s"));
    EXPECT_TRUE(h.drew("SDI - SDI 3 (2 embedded channels) " + glyph(icon::check_circle)));

    // Channel rows draw the same collapse glyph, so the group's is taken as the first one after
    // the column's title.
    const DrawnItem* toggle = testing::after_label(h, glyph(icon::videocam) + " Video Sources", glyph(icon::expand_less));
    ASSERT_TRUE(toggle);  // the group's, drawn before its channels'
    h.click_at(centre(*toggle));
    // The collapsed state is kept by group id, apart from the group itself, and does not mark the
    // project as modified.
    EXPECT_TRUE(h.app.collapsed_video_groups.contains(id));
    h.frame();
    EXPECT_FALSE(h.drew("SDI - SDI 3 (2 embedded channels) " + glyph(icon::check_circle)));
    // Channel 2 is outside the group, so collapsing the group must not hide it.
    EXPECT_TRUE(h.drew("SDI - SDI 2 (2 embedded channels) " + glyph(icon::check_circle)));
    EXPECT_FALSE(h.app.modified);

    ASSERT_TRUE(h.hover(glyph(icon::sort) + " Reorder"));
    EXPECT_TRUE(h.drew("Drag to reorder channels in this group"));
    ASSERT_TRUE(h.click(glyph(icon::sort) + " Reorder"));
    // The button records which group to reorder as well as opening the window. The window needs
    // both, as the next test shows by setting them directly.
    EXPECT_EQ(h.app.reorder_group_id, id);
    EXPECT_TRUE(h.app.reorder_channels_open);
    EXPECT_FALSE(h.app.modified);
    h.frame();
    EXPECT_TRUE(h.window_shown(glyph(icon::sort) + " Reorder Channels: Cameras###reorder_channels"));
}

TEST(VideoGroupWindows, ReorderSwapsChannelsWithinTheGroup) {
    FrameHarness h;
    h.app.video_groups = {{.id = new_uuid_v4(), .name = "Cam ##1"}};
    for (uint32_t n = 1; n <= 3; ++n) h.app.sdi_channels.push_back(new_sdi_channel(n, 2));
    // The group holds list positions 0 and 2, with an ungrouped channel between them that a swap
    // has to step over.
    h.app.sdi_channels[0].group_id = h.app.sdi_channels[2].group_id = h.app.video_groups[0].id;
    const std::vector<SdiChannel> before = h.app.sdi_channels;
    h.app.reorder_group_id = h.app.video_groups[0].id;
    h.app.reorder_channels_open = true;
    h.frame();
    EXPECT_TRUE(h.drew("SDI - SDI 1", kReorder));
    // The number is the place within the group, so channel 3 is shown as 2.
    EXPECT_TRUE(h.drew("(Ch 2 in group)", kReorder));
    // Enabled arrows: the first row's up and the last row's down are not.
    std::vector<bool> arrows;
    for (const DrawnItem& item : h.drawn())
        if (item.text == glyph(icon::arrow_upward) || item.text == glyph(icon::arrow_downward))
            arrows.push_back(item.enabled);
    // In drawing order this is up and down for the first row, then up and down for the second.
    // With two rows only the inner two arrows can move anything.
    EXPECT_EQ(arrows, (std::vector<bool>{false, true, true, false}));

    // The first row's up arrow is disabled, so the click has to act on the second row, which moves
    // channel 3 into list position 0.
    ASSERT_TRUE(h.click(glyph(icon::arrow_upward), kReorder));
    EXPECT_EQ(h.app.sdi_channels[0].id, before[2].id);
    // The channel number belongs to the list position and not to the channel: the moved channel
    // was number 3 and now has 1.
    EXPECT_EQ(h.app.sdi_channels[0].channel_number, 1u);
    EXPECT_EQ(h.app.sdi_channels[2].id, before[0].id);
    // The ungrouped channel between the two must stay exactly as it was.
    EXPECT_EQ(h.app.sdi_channels[1], before[1]);
    EXPECT_TRUE(h.app.modified);

    ASSERT_TRUE(h.click(glyph(icon::check) + " Close", kReorder));
    EXPECT_FALSE(h.app.reorder_channels_open);
}

TEST(VideoGroupWindows, EditWindowEditsAndDeletesGroups) {
    FrameHarness h;
    h.app.video_groups = {{.id = new_uuid_v4(), .name = "Cameras"}};
    const Uuid id = h.app.video_groups[0].id;
    h.app.sdi_channels = {new_sdi_channel(1, 2)};
    h.app.sdi_channels[0].group_id = id;
    h.frame();
    ASSERT_TRUE(h.click(glyph(icon::edit) + " Edit Groups"));
    h.frame();
    EXPECT_TRUE(h.drew("Channels: 1", kEdit));

    // The edit goes straight into the group, with no confirming step, and the "%d" must be kept as
    // plain text.
    ASSERT_TRUE(h.type_into("group_name", "Cams %d"));
    ASSERT_EQ(h.app.video_groups.size(), 1u);
    EXPECT_EQ(h.app.video_groups[0].name, "Cams %d");
    EXPECT_TRUE(h.app.modified);

    // The palette opens, and a pick sets the colour and closes it.
    h.app.modified = false;
    ASSERT_TRUE(h.click(glyph(icon::palette) + " Color", kEdit));
    h.frame();
    EXPECT_EQ(count_in(h, kEdit, DrawnKind::Button), 25u) << "toggle, Color, 20 swatches, Reorder, Delete, Close";
    const DrawnItem* pick = swatch(h, kEdit, kGroupColorPalette[14]);
    ASSERT_TRUE(pick);
    h.click_at(centre(*pick));
    // Checked before indexing, so that a click landing on Delete would stop the test here instead
    // of reading past the end.
    ASSERT_EQ(h.app.video_groups.size(), 1u);
    EXPECT_EQ(h.app.video_groups[0].color, kGroupColorPalette[14]);
    EXPECT_TRUE(h.app.modified);
    h.frame();
    // With the palette closed its swatches are gone, so the colour just picked is no longer found
    // on a filled button.
    EXPECT_FALSE(swatch(h, kEdit, kGroupColorPalette[14]));

    // Collapsing a row is a view change; it hides the row's actions.
    h.app.modified = false;
    ASSERT_TRUE(h.click(glyph(icon::expand_less), kEdit));
    h.frame();
    EXPECT_FALSE(h.drew("Channels: 1", kEdit));
    EXPECT_FALSE(h.app.modified);
    // The row must be open again, because the Reorder and Delete buttons used below are hidden
    // while it is collapsed.
    ASSERT_TRUE(h.click(glyph(icon::expand_more), kEdit));
    h.frame();

    ASSERT_TRUE(h.click(glyph(icon::sort) + " Reorder Channels", kEdit));
    EXPECT_TRUE(h.app.reorder_channels_open);
    ASSERT_TRUE(h.click(glyph(icon::delete_bin) + " Delete", kEdit));
    EXPECT_TRUE(h.app.video_groups.empty());
    // Deleting a group keeps its channels and clears their group id, so they move to the ungrouped
    // section.
    EXPECT_FALSE(h.app.sdi_channels[0].group_id);
    EXPECT_TRUE(h.app.modified);
    // The reorder window notices the missing group while a frame is drawn, so its flag is read
    // only after this one.
    h.frame();
    EXPECT_FALSE(h.app.reorder_channels_open) << "the Reorder window closes when its group is gone";
    EXPECT_TRUE(h.drew("No groups created yet. Click 'Add Group' to create one."));
    EXPECT_TRUE(h.drew("Ungrouped Channels"));
    ASSERT_TRUE(h.click(glyph(icon::check) + " Close", kEdit));
    EXPECT_FALSE(h.app.edit_groups_open);
}

// An open palette widens its group's row: the fields that no longer fit in
// the window go below it, and come back beside the palette button when it
// closes.
TEST(VideoGroupWindows, AnOpenPaletteKeepsTheRowsFieldsInsideTheEditWindow) {
    FrameHarness h;
    h.app.video_groups = {{.id = new_uuid_v4(), .name = "Cameras"}, {.id = new_uuid_v4(), .name = "Replay"}};
    h.app.edit_groups_open = true;
    h.frame();
    // ImGui lays a window out with sizes measured in the previous frame, so a newly opened window
    // gets a second frame before positions are compared.
    h.frame();
    // Checks that each text field ends within the window's visible width. A failed ASSERT leaves
    // only this lambda, not the whole test, so the text passed in tells which of the three calls
    // failed.
    const auto fields_inside = [&](const char* when) {
        const ImGuiWindow* window = nullptr;
        // ImGui's list also holds windows that are not in use now, hence the test for active ones.
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && std::string_view(w->Name).find(kEdit) != std::string_view::npos) window = w;
        ASSERT_TRUE(window) << when;
        size_t descriptions = 0;
        for (const DrawnItem& item : h.drawn()) {
            if (item.kind != DrawnKind::TextField || item.window.find(kEdit) == std::string::npos) continue;
            EXPECT_LE(item.max.x, window->InnerClipRect.Max.x) << item.id << ", " << when;
            descriptions += item.id == "group_description";
        }
        // Counting both description fields keeps the width check from passing just because a field
        // was not drawn.
        EXPECT_EQ(descriptions, 2u) << when;
    };
    const auto same_line = [&](size_t group) {
        std::vector<const DrawnItem*> name, description;
        for (const DrawnItem& item : h.drawn()) {
            if (item.id == "group_name") name.push_back(&item);
            if (item.id == "group_description") description.push_back(&item);
        }
        // Sizes are tested first, so indexing is safe only for groups 0 and 1. Equal top edges
        // mean that the name and the description share a line.
        return name.size() == 2 && description.size() == 2 && name[group]->min.y == description[group]->min.y;
    };
    fields_inside("with the palettes closed");
    EXPECT_TRUE(same_line(0) && same_line(1));

    ASSERT_TRUE(h.click(glyph(icon::palette) + " Color", kEdit));  // the last group's
    h.frame();
    fields_inside("with a palette open");
    EXPECT_TRUE(same_line(0)) << "the other group's row stays as it was";
    // The open palette takes up the width of the second row, so its description must drop below
    // the name.
    EXPECT_FALSE(same_line(1));

    // The same button closes the palette again, and the description has to return to the name's
    // line.
    ASSERT_TRUE(h.click(glyph(icon::palette) + " Color", kEdit));
    h.frame();
    fields_inside("with the palette closed again");
    EXPECT_TRUE(same_line(1));
}

}  // namespace
}  // namespace tarrow
