/*
 * Draws the Add, Edit and Reorder windows for video source groups, plus the toolbar and group
 * header row whose buttons open them, all in ImGui's immediate mode. The buttons only set shared
 * open flags and the id of the group to reorder; show_video_group_windows then draws whichever
 * windows are open and returns true when the configuration changed. Creating, deleting and moving
 * are noted in small outcome structs while a window is drawn and carried out after its ImGui::End,
 * so the vectors keep their size and order while rows are built from them. Name, description and
 * colour edits of an existing group are written straight into it. Collapsed rows, open palettes
 * and the list height of the Edit window live in that window's ImGui storage, not in the
 * configuration.
 */
#include "editor/video_group_windows.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "app/app.h"
#include "editor/number_text.h"
#include "editor/video_groups.h"
#include "model/uuid.h"
#include "model/video.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// In points: the Edit and Reorder windows' lists grow to 400 high, and a
// group's frame in the Edit window has an inner margin of 6.
constexpr float kEditListMaxHeight = 400;
constexpr float kRowMargin = 6;

// Maps 0..255 channels to ImGui's 0..1 range at full opacity, so 255 becomes 1.0 and 51 becomes
// 0.2.
ImVec4 to_color(Rgb c) {
    return ImVec4(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                  static_cast<float>(c.b) / 255.0f, 1.0f);
}

// Builds a text that is unique per prefix and id, for use as an ImGui id. The characters are
// copied by explicit size, so no terminating zero is needed in the array.
std::string uuid_string(const char* prefix, const Uuid& id) {
    const UuidText text = uuid_text(id);
    return prefix + std::string(text.data(), text.size());
}

// A colour patch that takes no clicks, centred in a row of frame height;
// size and rounding in points.
void color_patch(Rgb color, float size_points, float rounding_points) {
    const float size = pt(size_points);
    const float rounding = pt(rounding_points);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The item is at least as high as a button so that neighbours on the same line share its
    // centre. With a size of 20 and a frame height of 26 the row is 26 and the patch starts 3
    // below its top.
    const float row = std::max(size, ImGui::GetFrameHeight());
    // The Dummy reserves the space in the layout; the draw list calls below only paint and do not
    // move the cursor.
    ImGui::Dummy(ImVec2(size, row));
    const ImVec2 min(pos.x, pos.y + (row - size) / 2);
    const ImVec2 max(min.x + size, min.y + size);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, ImGui::GetColorU32(to_color(color)), rounding);
    draw->AddRect(min, max, ImGui::GetColorU32(normal_text_color()), rounding, 0, pt(1));
}

// One clickable square of a palette; size and rounding in points.
bool palette_square(size_t position, float size, float rounding) {
    // The squares share one empty label and one id text, so the position on the id stack is what
    // tells them apart. Two palettes visible in the same window need a further id pushed around
    // each, as edit_group_fields does.
    ImGui::PushID(static_cast<int>(position));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, pt(rounding));
    const bool clicked = ui::filled_button("", "swatch", pt(size, size), to_color(kGroupColorPalette[position]));
    ImGui::PopStyleVar();
    ImGui::PopID();
    return clicked;
}

// An outline inside the last item; rounding and thickness in points.
void outline_last_item(ImU32 color, float rounding_points, float thickness_points) {
    const float rounding = pt(rounding_points);
    const float thickness = pt(thickness_points);
    // ImGui centres a stroke on its path. Moving the path inwards by half the thickness, 1.5 for a
    // thickness of 3, keeps the whole line within the item and off its neighbours.
    const float inset = thickness / 2;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
                                        color, rounding, 0, thickness);
}

// The picker of the Add window: 40 x 40 squares, five to a row, the current
// colour outlined in white.
void group_color_swatches(Rgb& color) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(5, 5));
    for (size_t k = 0; k < kGroupColorPalette.size(); ++k) {
        // Positions 0, 5, 10 and so on start a new row; the others continue the line of the square
        // before them.
        if (k % 5 != 0) ImGui::SameLine();
        if (palette_square(k, 40, 3)) color = kGroupColorPalette[k];
        // Must directly follow the square, because the outline is placed on the last item.
        // Comparing after the assignment above lets a clicked square get its outline in the same
        // frame.
        if (kGroupColorPalette[k] == color) outline_last_item(IM_COL32_WHITE, 3, 3);
    }
    ImGui::PopStyleVar();
}

// The palette of one group in the Edit window: 25 x 25 squares outlined in
// the normal text colour; a pick sets the group's colour and closes the palette.
void edit_group_color_swatches(std::optional<Rgb>& color, bool& changed, ImGuiStorage& storage,
                               ImGuiID palette_flag) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, pt(3, 3));
    for (size_t k = 0; k < kGroupColorPalette.size(); ++k) {
        if (k % 5 != 0) ImGui::SameLine();
        // The click is kept until the outline is drawn, so the square looks the same in the frame
        // in which it is picked.
        const bool picked = palette_square(k, 25, 2);
        outline_last_item(ImGui::GetColorU32(normal_text_color()), 2, 1);
        if (picked) {
            color = kGroupColorPalette[k];
            changed = true;
            // Takes effect from the next frame: the loop goes on and draws the remaining squares
            // of this one.
            storage.SetBool(palette_flag, false);
        }
    }
    ImGui::PopStyleVar();
}

// Lowers the text to the baseline of framed widgets and leaves the cursor on the same line, so the
// caller's next item lands beside the label.
void field_label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    ui::label(text);
    ImGui::SameLine();
}

// A label and its text field of `field_width`, on the line of the last item
// when they fit before the window's right edge (less `margin`), else on a
// line of their own. True when the text changed.
bool labelled_field_in_flow(std::string_view label, std::string_view id, std::string& text, std::string_view hint,
                            float field_width, float margin) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // One spacing before the label and one between label and field. With a spacing of 8, a label
    // 40 wide and a field of 150, 206 is needed, so a last item ending at 400 keeps the field on
    // its line only if the right edge is at 606 or beyond.
    const float needed = spacing + ui::text_width(label) + spacing + field_width;
    const float right_edge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - margin;
    // Without SameLine the cursor is already at the start of the next line, so doing nothing is
    // the wrap. The test reads the last item's rectangle, so the item to continue from must be the
    // one submitted just before this call.
    if (ImGui::GetItemRectMax().x + needed <= right_edge) ImGui::SameLine();
    field_label(label);
    return ui::text_field(id, text, hint, field_width);
}

// --- Add Video Source Group ---------------------------------------------------

struct FormOutcome {
    // Add Group sets both flags, Cancel only `close`; with neither set the window stays open.
    bool create = false;
    bool close = false;
};

// Edits the caller's values in place, so what is typed survives from frame to frame; the group
// itself is made by show_add_group_window once `create` is set.
void video_group_edit_form(std::string& name, std::string& description, Rgb& color, FormOutcome& outcome) {
    field_label("Name:");
    ui::take_keyboard_when_window_appears("new_group_name");
    ui::text_field("new_group_name", name, {}, pt(300));
    field_label("Description:");
    ui::text_field("new_group_description", description, "e.g., EVS Machine 1", pt(300));
    ImGui::Separator();
    ui::label("Color:");
    group_color_swatches(color);
    ImGui::Separator();
    if (ui::button(icon_to_string(icon::check) + " Add Group")) outcome.create = outcome.close = true;
    ImGui::SameLine();
    if (ui::button(icon_to_string(icon::cancel) + " Cancel")) outcome.close = true;
}

// --- Edit Video Source Groups -------------------------------------------------

// What the Edit window keeps of its own, in its memory: which rows are
// collapsed, which palettes are open, and how tall its list was.
struct EditWindowMemory {
    // The storage of the Edit window itself, taken before its list's child window begins. A child
    // window has its own storage, so calling GetStateStorage inside the list would reach other
    // values.
    ImGuiStorage& storage;
    ImGuiID collapsed_set;
    ImGuiID list_height;
};

struct EditOutcome {
    bool changed = false;
    bool close = false;
    // A position in the group vector, valid only until that vector changes; it is used once, right
    // after the window ends.
    std::optional<size_t> delete_request;
};

// Draws the part of a row that shows even when collapsed. `collapsed` is the caller's copy of the
// stored state and is flipped along with it, so the actions below appear or vanish in the same
// frame as the click.
void edit_group_fields(VideoSourceGroup& group, bool& collapsed, ImGuiID palette_flag, EditWindowMemory& memory,
                       EditOutcome& outcome) {
    if (ui::button(icon_to_string(collapsed ? icon::expand_more : icon::expand_less))) {
        // Takes the state before the click and stores its opposite, so it must run before the flip
        // below; after it, the old state would be written back and the click would have no lasting
        // effect.
        set_id_in_temp_set(memory.storage, memory.collapsed_set, collapsed, group.id);
        collapsed = !collapsed;
    }
    ImGui::SameLine();
    // A group without a colour is shown in the default one, but nothing is stored in it until a
    // colour is picked.
    color_patch(group.color.value_or(kEditGroupDefaultColor), 20, 3);
    ImGui::SameLine();
    bool palette_open = memory.storage.GetBool(palette_flag, false);
    if (ui::button(icon_to_string(icon::palette) + " Color")) {
        // The local copy changes with the stored flag, so the palette opens or closes in this
        // frame.
        palette_open = !palette_open;
        memory.storage.SetBool(palette_flag, palette_open);
    }
    if (palette_open) {
        ImGui::SameLine();
        // The group makes each palette row start under the first square instead of at the left of
        // the window, and makes the whole palette count as one last item for the fit test of the
        // Name field.
        ImGui::BeginGroup();
        ImGui::PushID(uuid_string("color_grid_", group.id).c_str());
        edit_group_color_swatches(group.color, outcome.changed, memory.storage, palette_flag);
        ImGui::PopID();
        ImGui::EndGroup();
    }
    // An open palette widens the row: what no longer fits goes below it.
    if (labelled_field_in_flow("Name:", "group_name", group.name, {}, pt(150), pt(kRowMargin))) outcome.changed = true;
    if (labelled_field_in_flow("Description:", "group_description", group.description, "e.g., EVS Machine 1", pt(200),
                               pt(kRowMargin)))
        outcome.changed = true;
}

// Draws the member count and the buttons of an expanded row. Reorder only names the group and
// raises the window's flag; Delete only notes the position, because the caller is still looping
// over the groups and holds a reference to this one.
void edit_group_actions(const VideoSourceGroup& group, size_t position, const std::vector<SdiChannel>& channels,
                        std::optional<Uuid>& reorder_group_id, bool& reorder_channels_open, EditOutcome& outcome) {
    const auto members = std::count_if(channels.begin(), channels.end(),
                                       [&](const SdiChannel& c) { return c.group_id == group.id; });
    field_label(number_text("Channels: ", static_cast<uint64_t>(members)));
    if (ui::button(icon_to_string(icon::sort) + " Reorder Channels")) {
        reorder_group_id = group.id;
        reorder_channels_open = true;
    }
    ui::hover_text("Drag to reorder channels in this group");
    ImGui::SameLine();
    if (ui::button(icon_to_string(icon::delete_bin) + " Delete")) outcome.delete_request = position;
    ui::hover_text("Delete this group");
}

// One group in a frame with an inner margin of 6.
void edit_group_row(VideoSourceGroup& group, size_t position, const std::vector<SdiChannel>& channels,
                    std::optional<Uuid>& reorder_group_id, bool& reorder_channels_open, ImGuiID palette_flag,
                    EditWindowMemory& memory, EditOutcome& outcome) {
    // The frame's size is known only once its content is laid out, so the content is drawn first,
    // moved in by the margin, and the border afterwards. With a margin of 6 and a start of (10,
    // 20), content begins at (16, 26); if it ends at (310, 70), the border runs from (10, 20) to
    // (316, 76).
    const float margin = pt(kRowMargin);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(start.x + margin, start.y + margin));
    // Besides measuring the content, the group keeps its wrapped lines at the inner margin instead
    // of the window's left edge.
    ImGui::BeginGroup();
    bool collapsed = temp_id_set_contains(memory.storage, memory.collapsed_set, group.id);
    edit_group_fields(group, collapsed, palette_flag, memory, outcome);
    if (!collapsed) edit_group_actions(group, position, channels, reorder_group_id, reorder_channels_open, outcome);
    ImGui::EndGroup();
    const ImVec2 end(ImGui::GetItemRectMax().x + margin, ImGui::GetItemRectMax().y + margin);
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::GetWindowDrawList()->AddRect(start, end, ImGui::GetColorU32(ImGuiCol_Border), style.FrameRounding);
    ImGui::SetCursorScreenPos(ImVec2(start.x, end.y));
    // Submitting an item of the frame's width after moving the cursor makes the list's content
    // size include the margins, and puts the next row below the border.
    ImGui::Dummy(ImVec2(end.x - start.x, 0));
}

// Lists the groups in a scrolling child window, with the Close button outside it so that it stays
// in view. A delete request is only passed on through `outcome`; the vector must not shrink inside
// the loop.
void show_groups_panel(std::vector<VideoSourceGroup>& groups, const std::vector<SdiChannel>& channels,
                       std::optional<Uuid>& reorder_group_id, bool& reorder_channels_open, EditWindowMemory& memory,
                       EditOutcome& outcome) {
    if (groups.empty()) {
        ui::label("No groups created yet. Click 'Add Group' to create one.");
    } else {
        // At most 400 high: as tall as the list was in the last frame.
        const float most = pt(kEditListMaxHeight);
        // The first frame has no stored height and uses the full 400 points. After that a list
        // that was 180 high gets 180, while one of 900 is held at the maximum and scrolls.
        const float height = std::min(most, memory.storage.GetFloat(memory.list_height, most));
        if (ImGui::BeginChild("##groups_list", ImVec2(0, height))) {
            for (size_t k = 0; k < groups.size(); ++k) {
                // Made before the row's position is pushed, so the flag depends on the group's id
                // alone: after a group is deleted, an open palette stays with its own group rather
                // than with the row number.
                const ImGuiID palette_flag = ImGui::GetID(uuid_string("color_picker_", groups[k].id).c_str());
                // Each row uses the same button and field ids, so the position keeps them apart.
                ImGui::PushID(static_cast<int>(k));
                edit_group_row(groups[k], k, channels, reorder_group_id, reorder_channels_open, palette_flag, memory,
                               outcome);
                ImGui::PopID();
                ImGui::Separator();
            }
            // The cursor position counts from the top of the content, scrolled or not, so this is
            // the full height of the list even when only part of it is visible.
            memory.storage.SetFloat(memory.list_height, ImGui::GetCursorPosY());
        }
        // ImGui requires EndChild whatever BeginChild returned, so it stands outside the if.
        ImGui::EndChild();
    }
    ImGui::Separator();
    if (ui::button(icon_to_string(icon::check) + " Close")) outcome.close = true;
}

// --- Reorder Channels ---------------------------------------------------------

// A window title showing outside text: the fixed id after "###" keeps the
// window the same whatever the text, and a "##" in the text is kept from
// ending the shown title early.
std::string window_title(std::string_view shown, std::string_view fixed_id) {
    std::string title;
    for (size_t i = 0; i < shown.size(); ++i) {
        title += shown[i];
        // A zero-width space goes between two adjacent '#', so "A##B" becomes "A#", the space,
        // "#B" and looks unchanged. In "###" both gaps get one.
        if (shown[i] == '#' && i + 1 < shown.size() && shown[i + 1] == '#') title += "\u200B";
    }
    return title + "###" + std::string(fixed_id);
}

// Positions within the group's member list, not indices into the full channel vector;
// move_channel_in_group receives them together with that member list.
struct ReorderOutcome {
    std::optional<size_t> move_up;
    std::optional<size_t> move_down;
    bool close = false;
};

// Draws the channel at position `k` of `n` in the group. Up is disabled on the first row and down
// on the last, so a reported move has a neighbour to go to; a single channel has both disabled.
// The shown number counts from 1.
void reorder_channel_row(const SdiChannel& channel, size_t k, size_t n, ReorderOutcome& outcome) {
    ImGui::PushID(static_cast<int>(k));
    ImGui::BeginDisabled(k == 0);
    if (ui::button(icon_to_string(icon::arrow_upward))) outcome.move_up = k;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(k + 1 == n);
    if (ui::button(icon_to_string(icon::arrow_downward))) outcome.move_down = k;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ui::label(std::string(shown_name(channel.source_type)) + " - " + channel.name);
    ImGui::SameLine();
    ui::label(number_text("(Ch ", k + 1, " in group)"));
    ImGui::PopID();
}

// Each entry of `members` is an index into `channels`, so both must come from the same state of
// the channel vector. Clicks are only recorded, which keeps those indices valid for the rest of
// the list.
void show_reorder_channels_body(const std::vector<size_t>& members, const std::vector<SdiChannel>& channels,
                                ReorderOutcome& outcome) {
    ui::label("Use arrow buttons to reorder channels within this group:");
    ImGui::Separator();
    // An empty group takes its own branch also because a child height of 0 would mean "use the
    // remaining space" to ImGui, not "no height".
    if (members.empty()) {
        ui::label("No channels assigned to this group yet.");
    } else {
        const float row = ImGui::GetFrameHeightWithSpacing();
        // Each channel takes one row of frame height plus spacing. At a scale of 1 and a row of
        // 30, five channels give 150, while twenty would need 600 and are held at 400 with
        // scrolling.
        const float height = std::min(pt(kEditListMaxHeight), row * static_cast<float>(members.size()));
        if (ImGui::BeginChild("##reorder_list", ImVec2(0, height)))
            for (size_t k = 0; k < members.size(); ++k)
                reorder_channel_row(channels[members[k]], k, members.size(), outcome);
        ImGui::EndChild();
    }
    ImGui::Separator();
    if (ui::button(icon_to_string(icon::check) + " Close")) outcome.close = true;
}

// Centred on the window's centre moved by `offset` points.
void place_window(ImVec2 offset_points) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = viewport->GetCenter();
    const ImVec2 offset = pt(offset_points);
    // The pivot of 0.5 puts the window's middle, not its corner, at this point. The position
    // applies to the next Begin, so this must be called before it, and only when the window
    // appears, so the user can move it afterwards.
    ImGui::SetNextWindowPos(ImVec2(centre.x + offset.x, centre.y + offset.y), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

}  // namespace

// Only raises the open flags; the windows are drawn by show_video_group_windows, and closing is
// left to them.
void video_groups_header(bool& add_group_open, bool& edit_groups_open, const std::vector<VideoSourceGroup>& groups) {
    field_label("Video Source Groups:");
    if (ui::button(icon_to_string(icon::add) + " Add Group")) add_group_open = true;
    ImGui::SameLine();
    if (ui::button(icon_to_string(icon::edit) + " Edit Groups")) edit_groups_open = true;
    ImGui::SameLine();
    ui::label(number_text("(", groups.size(), " groups)"));
}

// Draws the header line of one group section. The set holds the lasting collapsed state, and
// `collapsed` is the caller's copy of it; both change together so that the caller can show or hide
// the section in the same frame. Colour and member count are worked out by the caller.
void video_group_header_row(bool& collapsed, std::set<Uuid>& collapsed_video_groups, const VideoSourceGroup& group,
                            Rgb color, size_t member_count, std::optional<Uuid>& reorder_group_id,
                            bool& reorder_channels_open) {
    if (ui::button(icon_to_string(collapsed ? icon::expand_more : icon::expand_less))) {
        if (collapsed)
            collapsed_video_groups.erase(group.id);
        else
            collapsed_video_groups.insert(group.id);
        collapsed = !collapsed;
    }
    ImGui::SameLine();
    color_patch(color, 20, 4);
    ImGui::SameLine();
    ui::strong_label(group.name, fonts().bold);
    ImGui::SameLine();
    ui::label(number_text("(", member_count, " channels)"));
    if (!group.description.empty()) {
        ImGui::SameLine();
        ui::label_in_font(fonts().italic, group.description);
    }
    ImGui::SameLine();
    if (ui::button(icon_to_string(icon::sort) + " Reorder")) {
        reorder_group_id = group.id;
        reorder_channels_open = true;
    }
    ui::hover_text("Drag to reorder channels in this group");
}

// Returns true only in the frame in which a group is created. The inputs belong to the caller and
// are not reset on Cancel here, so a cancelled draft is still in them.
bool show_add_group_window(bool& add_group_open, std::string& new_group_name_input,
                           std::string& new_group_description_input, Rgb& new_group_color,
                           std::vector<VideoSourceGroup>& video_groups) {
    if (!add_group_open) return false;
    FormOutcome outcome;
    place_window(ImVec2(0, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    // The null pointer leaves out the title bar's close button, so the form's own buttons are what
    // close the window. A false return only means the content can be skipped; End must still be
    // called.
    if (ImGui::Begin((icon_to_string(icon::add) + " Add Video Source Group").c_str(), nullptr, flags))
        video_group_edit_form(new_group_name_input, new_group_description_input, new_group_color, outcome);
    ImGui::End();
    if (outcome.close) add_group_open = false;
    if (!outcome.create) return false;
    create_video_group(video_groups, new_group_name_input, new_group_description_input, new_group_color);
    return true;
}

// Returns true when a field or colour was edited or a group was deleted. Opening the Reorder
// window from here is not counted as a change.
bool show_edit_groups_window(bool& edit_groups_open, std::vector<VideoSourceGroup>& video_groups,
                             std::vector<SdiChannel>& sdi_channels, std::optional<Uuid>& reorder_group_id,
                             bool& reorder_channels_open) {
    if (!edit_groups_open) return false;
    EditOutcome outcome;
    place_window(ImVec2(0, 0));
    // A height of 0 lets ImGui fit the window to its content; the width of 700 points is only the
    // starting value, and the user can resize the window.
    ImGui::SetNextWindowSize(pt(700, 0), ImGuiCond_FirstUseEver);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin((icon_to_string(icon::edit) + " Edit Video Source Groups").c_str(), nullptr, flags)) {
        // Must be read between Begin and End of this window, since storage and ids both belong to
        // the current window.
        EditWindowMemory memory{*ImGui::GetStateStorage(), ImGui::GetID("collapsed_groups"),
                                ImGui::GetID("groups_list_height")};
        show_groups_panel(video_groups, sdi_channels, reorder_group_id, reorder_channels_open, memory, outcome);
    }
    ImGui::End();
    // Runs after the rows are drawn, when no reference into the group vector is in use any more.
    // It counts as a change only if delete_video_group reports success.
    if (outcome.delete_request && delete_video_group(video_groups, sdi_channels, *outcome.delete_request))
        outcome.changed = true;
    if (outcome.close) edit_groups_open = false;
    return outcome.changed;
}

// Shows the members of the chosen group and moves at most one channel per frame. Returns true only
// when move_channel_in_group reports a change.
bool show_reorder_channels_window(bool& reorder_channels_open, const std::optional<Uuid>& reorder_group_id,
                                  const std::vector<VideoSourceGroup>& video_groups,
                                  std::vector<SdiChannel>& sdi_channels) {
    if (!reorder_channels_open) return false;
    const VideoSourceGroup* group = find_video_group(reorder_group_id, video_groups);
    // No group was chosen, or the chosen one no longer exists, for instance after a delete in the
    // Edit window: the window closes itself instead of showing stale members.
    if (!group) {
        reorder_channels_open = false;
        return false;
    }
    // Collected anew each frame, so the indices match the present order of the channels, including
    // a move made in the last frame.
    const std::vector<size_t> members = collect_channel_indices_in_group(sdi_channels, group->id);
    ReorderOutcome outcome;
    // Starts 360 points to the right of the centre, where the Add and Edit windows appear.
    place_window(ImVec2(360, 0));
    ImGui::SetNextWindowSize(pt(500, 0), ImGuiCond_FirstUseEver);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    const std::string title =
        window_title(icon_to_string(icon::sort) + " Reorder Channels: " + group->name, "reorder_channels");
    // The title changes with the group's name, but its fixed id keeps position and size when
    // another group is chosen.
    if (ImGui::Begin(title.c_str(), nullptr, flags)) show_reorder_channels_body(members, sdi_channels, outcome);
    ImGui::End();
    bool changed = false;
    if (outcome.move_up)
        changed = move_channel_in_group(sdi_channels, members, *outcome.move_up, true);
    else if (outcome.move_down)
        changed = move_channel_in_group(sdi_channels, members, *outcome.move_down, false);
    if (outcome.close) reorder_channels_open = false;
    return changed;
}

// Each call is made whatever the earlier ones returned, since `|=` does not short-circuit; with
// `||` a change in one window would stop the later ones from being drawn that frame. Edit runs
// before Reorder, so a group deleted or chosen for reordering there is taken into account by the
// Reorder window in the same frame.
bool show_video_group_windows(App& app) {
    bool changed = show_add_group_window(app.add_group_open, app.new_group_name_input,
                                         app.new_group_description_input, app.new_group_color, app.video_groups);
    changed |= show_edit_groups_window(app.edit_groups_open, app.video_groups, app.sdi_channels, app.reorder_group_id,
                                       app.reorder_channels_open);
    changed |= show_reorder_channels_window(app.reorder_channels_open, app.reorder_group_id, app.video_groups,
                                            app.sdi_channels);
    return changed;
}

// The set is kept as one bool per member, under a key hashed from the id's bytes with `set_id` as
// the seed, so several sets can share a storage. An id that was never stored counts as not in the
// set.
bool temp_id_set_contains(ImGuiStorage& storage, ImGuiID set_id, const Uuid& id) {
    return storage.GetBool(ImHashData(id.bytes.data(), id.bytes.size(), set_id), false);
}

// Toggles membership: `in_set_now` is the state before the change, so passing false stores true
// and adds the id. Removing stores false rather than erasing the entry. The key must be hashed
// exactly as in temp_id_set_contains.
void set_id_in_temp_set(ImGuiStorage& storage, ImGuiID set_id, bool in_set_now, const Uuid& id) {
    storage.SetBool(ImHashData(id.bytes.data(), id.bytes.size(), set_id), !in_set_now);
}

}  // namespace tarrow
