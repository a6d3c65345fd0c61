/*
 * Draws the video source column anew on each frame and writes the user's edits straight into the
 * borrowed lists. video_channels_panel gathers the frame's layout, clip range and open flags in a
 * ColumnFrame; the section functions then place group headers and channels by computed heights and
 * skip the widgets outside the view. Clicks and drops on slot squares become slot events that are
 * applied once the channel's grid is drawn. Deleting a channel waits until the sections are done,
 * because the grouping and the open flags refer to channels by list position.
 */
#include "editor/video_column.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "editor/drag_payload.h"
#include "editor/editor_widgets.h"
#include "editor/number_text.h"
#include "editor/slot_events.h"
#include "editor/video_channels.h"
#include "editor/video_group_windows.h"
#include "editor/video_groups.h"
#include "model/labels.h"
#include "model/packed_source_key.h"
#include "model/uuid.h"
#include "model/video.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

constexpr VideoSourceType kTypes[] = {VideoSourceType::SDI, VideoSourceType::NDI, VideoSourceType::ST2110,
                                      VideoSourceType::ST2022};
// Same order as kTypes: add_video_channel_buttons reads both arrays with one index.
const char* const kAddCaptions[] = {" Add SDI", " Add NDI", " Add ST 2110", " Add ST 2022"};

// Sizes of the channel list, in pixels. Every row has a known height, so
// each section's place is worked out by arithmetic: sections and rows of
// squares outside the view are skipped and only their room is kept.
struct Layout {
    float frame_h = 0;    // rows of buttons, combos and text fields
    float spacing_y = 0;  // between rows
    float text_h = 0;     // a label row
    float indent = 0;
    // A slot square and the gap between squares: 85 x 75 and 3 points.
    float square_w = 0;
    float square_h = 0;
    float square_gap = 0;
    static constexpr size_t kSquaresPerRow = 8;

    float pitch() const { return frame_h + spacing_y; }
    // A separator line and the space below it.
    float separator_h() const { return spacing_y; }
    // The squares shown: no more than the count and the slots there are.
    static size_t square_count(const SdiChannel& c) {
        // The smaller of the two keeps square indices inside assignments: a count of 32 with 8
        // stored slots gives 8 squares.
        return static_cast<size_t>(std::min<uint64_t>(c.embedded_audio_count, c.assignments.size()));
    }
    // Rounds up, so 8 squares take one row, 9 take (9 + 7) / 8 = 2, and none take 0.
    static size_t square_rows(size_t squares) { return (squares + kSquaresPerRow - 1) / kSquaresPerRow; }
    float square_pitch() const { return square_h + square_gap; }
    // These sums must agree with the offsets used in slot_section, or the next channel would
    // overlap the grid or leave a hole. A count of 0 gives no height because video_channel_body
    // then leaves the section out.
    float slot_section_height(const SdiChannel& c) const {
        if (c.embedded_audio_count == 0) return 0;
        const size_t rows = square_rows(square_count(c));
        float h = separator_h() + text_h + spacing_y;
        // The last row has no gap below it: 16 squares make 2 rows, and with a height of 75 and a
        // gap of 3 that is 2 * 78 - 3 = 153, plus the spacing. With a count but no stored slots,
        // the caption alone takes room.
        if (rows > 0) h += static_cast<float>(rows) * square_pitch() - square_gap + spacing_y;
        return h;
    }
    // Separator and header row; while open the four rows of the body and the slots.
    float channel_height(const SdiChannel& c, bool open) const {
        float h = separator_h() + pitch();
        // The four rows are the header controls, location, group and slot count that
        // video_channel_body places at 0 to 3 pitches. A row added there needs a higher factor
        // here.
        if (open) h += 4 * pitch() + slot_section_height(c);
        return h;
    }
    float group_header_height() const { return separator_h() + pitch(); }
    float ungrouped_label_height() const { return separator_h() + text_h + spacing_y; }
};

Layout make_layout() {
    const ImGuiStyle& style = ImGui::GetStyle();
    return Layout{.frame_h = ImGui::GetFrameHeight(),
                  .spacing_y = style.ItemSpacing.y,
                  .text_h = ImGui::GetTextLineHeight(),
                  .indent = style.IndentSpacing,
                  .square_w = pt(85),
                  .square_h = pt(75),
                  .square_gap = pt(3)};
}

// The first MADI record of each identity, in a table made on the first
// assigned MADI square of a frame: such a square shows the current
// description of its source.
class MadiLabelLookup {
public:
    explicit MadiLabelLookup(const std::vector<MadiChannel>& madi) : madi_(madi) {}

    // The result refers either into the live list or to the argument itself, so use it before one
    // of them changes or goes away. A source that is no longer in the list falls back to the
    // stored copy.
    const MadiChannel& current(const MadiChannel& copy) {
        if (!table_) {
            table_.emplace(madi_.size());
            // Filled in list order, so with equal keys the earlier record stays. The table holds
            // positions and is valid only while the list is unchanged; a new lookup is made for
            // each frame.
            for (size_t i = 0; i < madi_.size(); ++i) table_->try_emplace(packer_.key(madi_[i]), i);
        }
        const size_t* found = table_->find(packer_.key(copy));
        return found ? madi_[*found] : copy;
    }

private:
    const std::vector<MadiChannel>& madi_;
    SourceKeyPacker packer_;
    std::optional<PackedSourceTable<size_t>> table_;  // list position of the first record of each identity
};

// What one frame of the column works with.
struct ColumnFrame {
    VideoColumnRefs& refs;
    Layout layout;
    ImGuiStorage& storage;         // the channels' open flags
    // Runs parallel to sdi_channels, so no channel may be added or removed between filling it and
    // the end of the sections.
    std::vector<ImGuiID> open_ids;  // by channel position
    float clip_top = 0;
    float clip_bottom = 0;
    // Set by a Delete button while the sections are drawn, and carried out by video_channels_panel
    // after them.
    std::optional<size_t> delete_request;
    bool dark = false;
    ImVec4 normal_text;
    MadiLabelLookup madi_labels;

    // Both values are screen positions, and touching an edge counts: with a view from 100 to 500,
    // a section at 60 with height 40 ends at 100 and is still drawn.
    bool visible(float top, float height) const { return top + height >= clip_top && top <= clip_bottom; }
};

std::string with_uuid(const char* prefix, const Uuid& id) {
    const UuidText text = uuid_text(id);
    return prefix + std::string(text.data(), text.size());
}

// The open flag of a channel's section: an identifier made from
// "sdi_collapsing_" and the channel's id.
ImGuiID channel_open_flag_id(ImGuiID prefix, const Uuid& id) {
    // Hashing the id instead of the position lets a channel keep its open state when one before it
    // is deleted. The prefix is the seed of the hash.
    return ImHashData(id.bytes.data(), id.bytes.size(), prefix);
}

void same_line_label(std::string_view text) {
    ImGui::SameLine();
    ui::label(text);
    ImGui::SameLine();
}

// --- Slot squares -----------------------------------------------------------

std::string slot_tooltip(const SdiChannel& channel, size_t slot_index, const SdiAssignment& slot) {
    std::string text = channel.name + number_text(" CH", slot_index + 1);
    // The order of the tests matters: an assigned slot shows its source even when its muted flag
    // is set, as in embedded_slot_label.
    if (slot.assigned)
        text += "\nAssigned: " + audio_source_short_label(*slot.assigned) + "\nClick to change";
    else if (slot.muted)
        text += "\nMUTED\nClick to change";
    else
        text += "\nDrag a source from left to assign";
    return text;
}

// The inside of one square, top to bottom from the top-left corner of the
// area inset by 2 points; text sizes and gaps in points.
void embedded_slot_label(ColumnFrame& frame, size_t slot_index, const ImVec4& color, ImVec2 min, ImVec2 max,
                         const SdiAssignment& slot) {
    const float gap = pt(2);
    const float rule_h = pt(1);
    const Fonts f = fonts();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Cuts long labels at the edge of the square. The last argument intersects with the clip
    // already in force, so text of a half-scrolled square can't spill out of the column.
    draw->PushClipRect(min, max, true);
    const ImU32 rule_color = ImGui::GetColorU32(color);
    // The rule stops 4 points short of the inset area: a square of 85 points leaves 81 inside, so
    // the rule is 77 long. The lower bound keeps a very narrow area from giving a negative width.
    const float rule_w = std::max(0.0f, max.x - min.x - pt(4));
    float y = min.y;
    // Draws at y and then moves y down, so the order of the calls below is the layout. In points,
    // the 14-point "CH" line puts the first rule at 16, and the rule puts the next entry at 16 + 1
    // + 2 = 19.
    const auto text = [&](ImFont* font, float points, std::string_view s) {
        const float size = pt(points);
        ui::text_at(font, size, ImVec2(min.x, y), color, s);
        y += size + gap;
    };
    const auto rule = [&] {
        draw->AddRectFilled(ImVec2(min.x, y), ImVec2(min.x + rule_w, y + rule_h), rule_color);
        y += rule_h + gap;
    };
    text(f.bold, 14, number_text("CH", slot_index + 1));
    rule();
    if (!slot.assigned) {
        rule();
        if (slot.muted) {
            text(f.bold, 11, "MUTE");
            text(f.italic, 8, "No Audio");
        } else {
            text(f.text, 9, "UNASSIGNED");
            text(f.italic, 7, "Click to assign");
        }
    } else {
        text(f.bold, 11, audio_source_short_label(*slot.assigned));
        const AudioSource& copy = *slot.assigned;
        // Only MADI squares look up the live record; the other kinds show the description stored
        // with the assignment.
        if (const auto* madi = std::get_if<MadiChannel>(&copy))
            text(f.italic, 11, madi_channel_label(frame.madi_labels.current(*madi)));
        else
            text(f.italic, 11, audio_source_label(copy));
    }
    draw->PopClipRect();
}

// One square: its click, the drop of a source chip, the drag ring and the
// hover text. It reports what happened as a slot event and changes nothing.
void embedded_slot_cell(ColumnFrame& frame, const SdiChannel& channel, size_t channel_index, size_t slot_index,
                        ImVec2 pos, std::vector<SlotEvent>& events) {
    // Needs slot_index below assignments.size(), which slot_status_cells ensures by drawing no
    // more than square_count squares.
    const SdiAssignment& slot = channel.assignments[slot_index];
    const SlotLook look = slot_look(slot, frame.dark, frame.normal_text);
    // All squares use the same "slot" identifier, so the index on the ID stack is what tells them
    // apart.
    ImGui::PushID(static_cast<int>(slot_index));
    ImGui::SetCursorScreenPos(pos);
    const Layout& l = frame.layout;
    // The drop target and the hover tests below refer to the last item, so no other widget may be
    // submitted between this button and them.
    const bool clicked = ui::filled_button("", "slot", ImVec2(l.square_w, l.square_h), look.fill);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float inset = pt(2);
    embedded_slot_label(frame, slot_index, look.text, ImVec2(min.x + inset, min.y + inset),
                        ImVec2(max.x - inset, max.y - inset), slot);

    bool dropped = false;
    if (ImGui::BeginDragDropTarget()) {
        // Without a before-delivery flag, the payload arrives here only on the frame the mouse is
        // released. The flag given turns off ImGui's own target frame, since the ring below takes
        // its place.
        if (const ImGuiPayload* payload =
                ImGui::AcceptDragDropPayload(kSourcePayloadType, ImGuiDragDropFlags_AcceptNoDrawDefaultRect)) {
            // The payload is text that has to be matched against the current source lists. If
            // nothing comes back, no event is made and the slot stays as it is.
            if (std::optional<AudioSource> source =
                    resolve_source_payload(source_payload_text(*payload), frame.refs.lists)) {
                events.push_back(SlotEvent{channel_index, slot_index, std::move(source)});
                dropped = true;
            }
        }
        ImGui::EndDragDropTarget();
    }
    // An event without a source stands for a click. The dropped test keeps one mouse release from
    // both assigning the source and then acting as a click on it.
    if (clicked && !dropped) events.push_back(SlotEvent{channel_index, slot_index, std::nullopt});

    // The ring: a 2-point line whose outer edge lies 2 points outside.
    if (ImGui::GetDragDropPayload() != nullptr && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
        // AddRect centres its line on the rectangle, so 1 point out with a thickness of 2 covers
        // about 0 to 2 points outside the square.
        const float out = pt(1);
        ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - out, min.y - out), ImVec2(max.x + out, max.y + out),
                                            IM_COL32(255, 255, 0, 255), pt(4), 0, pt(2));
    }
    if (ImGui::IsItemHovered()) ui::hover_text(slot_tooltip(channel, slot_index, slot));
    ImGui::PopID();
}

// The squares of one channel, eight to a row; only the rows in view are drawn.
void slot_status_cells(ColumnFrame& frame, const SdiChannel& channel, size_t channel_index, ImVec2 pos,
                       std::vector<SlotEvent>& events) {
    const size_t count = Layout::square_count(channel);
    const size_t rows = Layout::square_rows(count);
    const Layout& l = frame.layout;
    const float pitch = l.square_pitch();
    // The range is first up to, but without, last. With a pitch of 78, a grid at 100 and a view
    // from 300 to 420, first is floor(200 / 78) = 2 and last is ceil(320 / 78) = 5, cut to 4 for
    // 32 squares, so rows 2 and 3 are drawn. Clamping comes before the cast because converting a
    // negative float to size_t is undefined.
    const auto first = static_cast<size_t>(
        std::clamp(std::floor((frame.clip_top - pos.y) / pitch), 0.0f, static_cast<float>(rows)));
    const auto last = static_cast<size_t>(
        std::clamp(std::ceil((frame.clip_bottom - pos.y) / pitch), 0.0f, static_cast<float>(rows)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, pt(4));
    for (size_t row = first; row < last; ++row)
        for (size_t col = 0; col < Layout::kSquaresPerRow; ++col) {
            const size_t i = row * Layout::kSquaresPerRow + col;
            // The last row may be short: of 10 squares, row 1 holds just 8 and 9.
            if (i >= count) break;
            const ImVec2 at(pos.x + static_cast<float>(col) * (l.square_w + l.square_gap),
                            pos.y + static_cast<float>(row) * pitch);
            embedded_slot_cell(frame, channel, channel_index, i, at, events);
        }
    ImGui::PopStyleVar();
}

// The caption and the grid of squares; the slot events are applied after it.
void slot_section(ColumnFrame& frame, SdiChannel& channel, size_t index, ImVec2 pos) {
    const Layout& l = frame.layout;
    ImGui::SetCursorScreenPos(pos);
    ImGui::Separator();
    ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + l.separator_h()));
    ui::label("Embedded Channel Assignments:");
    const ImVec2 grid(pos.x, pos.y + l.separator_h() + l.text_h + l.spacing_y);
    std::vector<SlotEvent> events;
    ImGui::PushID(with_uuid("sdi_", channel.id).append("_assignments").c_str());
    slot_status_cells(frame, channel, index, grid, events);
    ImGui::PopID();
    // The cells read the slots by reference, so the slots change only when the grid is finished.
    // The squares show the result on the next frame.
    if (apply_slot_events(channel, index, events)) frame.refs.changed = true;
}

// --- One channel ------------------------------------------------------------

void video_type_choices(VideoSourceType& type) {
    for (VideoSourceType t : kTypes)
        if (ui::combo_entry(shown_name(t), type == t, static_cast<int>(t))) type = t;
}

// Type, name, Enabled and delete.
void video_channel_header(ColumnFrame& frame, SdiChannel& channel, size_t index) {
    ImGui::AlignTextToFramePadding();
    ui::label("Type:");
    ImGui::SameLine();
    // The combo writes straight into the channel, so the old type is saved first; the rename needs
    // both.
    const VideoSourceType before = channel.source_type;
    if (ui::begin_combo(with_uuid("video_type_", channel.id), shown_name(before), pt(100))) {
        video_type_choices(channel.source_type);
        ui::end_combo();
    }
    if (channel.source_type != before) {
        rename_for_type_change(channel.name, before, channel.source_type);
        frame.refs.changed = true;
    }
    same_line_label("Name:");
    if (ui::text_field(with_uuid("name_", channel.id), channel.name, {}, pt(120))) frame.refs.changed = true;
    ImGui::SameLine();
    if (ui::check_box("Enabled", channel.enabled, with_uuid("enabled_", channel.id))) frame.refs.changed = true;
    ImGui::SameLine();
    // Erasing here would shift the positions that the grouping and open_ids still use, and would
    // leave the channel reference pointing at another record. So only the position is noted.
    if (ui::button(icon_to_string(icon::delete_bin), "delete_channel")) frame.delete_request = index;
    ui::hover_text("Delete this video channel");
}

void video_location_input(ColumnFrame& frame, SdiChannel& channel) {
    ImGui::AlignTextToFramePadding();
    ui::label("Location:");
    ImGui::SameLine();
    constexpr std::string_view kHint = "Router output, IP address, NDI source, etc.";
    if (ui::text_field(with_uuid("location_", channel.id), channel.location, kHint,
                       ui::field_width_for_hint(kHint, pt(250))))
        frame.refs.changed = true;
}

void video_group_choices(std::optional<Uuid>& group_id, const std::vector<VideoSourceGroup>& groups, bool& changed) {
    const auto choose = [&](const std::optional<Uuid>& value) {
        // Picking the entry that is already set leaves the changed flag alone.
        if (group_id == value) return;
        group_id = value;
        changed = true;
    };
    // The mark follows the stored id, not the caption. If the id matches no group, the combo is
    // captioned "None" but this entry is unmarked, and picking it clears the old id.
    if (ui::combo_entry("None", !group_id.has_value(), 0)) choose(std::nullopt);
    // Group k gets the number k + 1, since 0 belongs to "None".
    for (size_t k = 0; k < groups.size(); ++k)
        if (ui::combo_entry(groups[k].name, group_id == groups[k].id, static_cast<int>(k + 1))) choose(groups[k].id);
}

void video_group_selector(ColumnFrame& frame, SdiChannel& channel) {
    ImGui::AlignTextToFramePadding();
    ui::label("Group:");
    ImGui::SameLine();
    const VideoSourceGroup* group = find_video_group(channel.group_id, frame.refs.video_groups);
    if (ui::begin_combo(with_uuid("video_group_", channel.id), group ? group->name : "None", pt(200))) {
        video_group_choices(channel.group_id, frame.refs.video_groups, frame.refs.changed);
        ui::end_combo();
    }
}

void embedded_count_choices(uint64_t& count) {
    for (uint64_t n : kEmbeddedCountChoices)
        if (ui::combo_entry(std::to_string(n), count == n, static_cast<int>(n))) count = n;
}

void embedded_count_selector(ColumnFrame& frame, SdiChannel& channel) {
    ImGui::AlignTextToFramePadding();
    ui::label("Embedded Audio Channels:");
    ImGui::SameLine();
    // The combo works on a copy so that set_embedded_audio_count gets the channel with its old
    // count still in place. A count outside the choices, such as 6, is shown as the caption with
    // no entry marked.
    uint64_t count = channel.embedded_audio_count;
    if (ui::begin_combo(with_uuid("sdi_embedded_count_", channel.id), std::to_string(count), pt(80))) {
        embedded_count_choices(count);
        ui::end_combo();
    }
    if (count != channel.embedded_audio_count) {
        set_embedded_audio_count(channel, count);
        frame.refs.changed = true;
    }
}

// The body of an open channel section, rows placed one pitch apart.
void video_channel_body(ColumnFrame& frame, SdiChannel& channel, size_t index, ImVec2 pos) {
    const float pitch = frame.layout.pitch();
    ImGui::SetCursorScreenPos(pos);
    video_channel_header(frame, channel, index);
    ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + pitch));
    video_location_input(frame, channel);
    ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + 2 * pitch));
    video_group_selector(frame, channel);
    ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + 3 * pitch));
    embedded_count_selector(frame, channel);
    // Reads the count after the selector above may have changed it, so a new count takes effect in
    // the grid within the same frame.
    if (channel.embedded_audio_count != 0) slot_section(frame, channel, index, ImVec2(pos.x, pos.y + 4 * pitch));
}

// For example "SDI - SDI 3 (16 embedded channels) " followed by the check or cancel icon.
std::string channel_header_text(const SdiChannel& channel) {
    return std::string(shown_name(channel.source_type)) + " - " + channel.name + " (" +
           std::to_string(channel.embedded_audio_count) + " embedded channels) " +
           icon_to_string(channel.enabled ? icon::check_circle : icon::cancel);
}

// One channel's section at `pos`; returns the height it takes.
float video_channel_section(ColumnFrame& frame, size_t index, ImVec2 pos) {
    SdiChannel& channel = frame.refs.sdi_channels[index];
    const Layout& l = frame.layout;
    const ImGuiID flag_id = frame.open_ids[index];
    // A channel with no stored flag counts as open. video_channel_list_header must use the same
    // default, or its count would not match what is shown.
    bool open = frame.storage.GetBool(flag_id, true);
    // A skipped section still reports its full height, so the sections after it and the scroll
    // range don't move.
    if (!frame.visible(pos.y, l.channel_height(channel, open))) return l.channel_height(channel, open);

    ImGui::PushID(static_cast<int>(index));
    ImGui::SetCursorScreenPos(pos);
    ImGui::Separator();
    const float row_y = pos.y + l.separator_h();
    ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y));
    collapsible_header_toggle(open, flag_id, channel_header_text(channel));
    if (open) {
        ImGui::PushID("sdi_content");
        video_channel_body(frame, channel, index, ImVec2(pos.x + l.indent, row_y + l.pitch()));
        ImGui::PopID();
    }
    ImGui::PopID();
    // Worked out again after drawing, because the header toggle or a new slot count may have
    // changed it; the next section is placed by the new height.
    return l.channel_height(channel, open);
}

// --- The column ---------------------------------------------------------------

void add_video_channel_buttons(VideoColumnRefs& refs) {
    ImGui::AlignTextToFramePadding();
    ui::label("Video Channels:");
    for (size_t k = 0; k < std::size(kTypes); ++k) {
        ImGui::SameLine();
        if (ui::button(icon_to_string(icon::add) + kAddCaptions[k])) {
            // This runs before the panel builds open_ids and the grouping, so the new channel is
            // already part of both on this frame.
            add_video_channel(refs.sdi_channels, kTypes[k]);
            refs.changed = true;
        }
    }
}

void video_channel_list_header(ColumnFrame& frame) {
    const std::vector<SdiChannel>& channels = frame.refs.sdi_channels;
    ImGui::AlignTextToFramePadding();
    ui::label(channel_count_text(channels));
    ImGui::SameLine();
    ui::vertical_separator();
    ImGui::SameLine();
    size_t open = 0;
    for (ImGuiID id : frame.open_ids)
        if (frame.storage.GetBool(id, true)) ++open;
    // Offers to collapse when more than half are open. For 5 channels the limit is 5 / 2 = 2, so 3
    // open ones give "Collapse All" and 2 give "Expand All"; for 4 channels, 2 open ones still
    // give "Expand All".
    const bool collapse = open > channels.size() / 2;
    const std::string caption = collapse ? icon_to_string(icon::expand_less) + " Collapse All"
                                         : icon_to_string(icon::expand_more) + " Expand All";
    if (ui::button(caption)) {
        // Also sets the flags of channels inside collapsed groups. The sections are drawn after
        // this, so they follow the new state on the same frame.
        for (ImGuiID id : frame.open_ids) frame.storage.SetBool(id, !collapse);
        frame.refs.changed = true;
    }
}

// The group sections, then "Ungrouped Channels"; returns the height taken.
float video_channel_sections(ColumnFrame& frame, ImVec2 origin) {
    VideoColumnRefs& refs = frame.refs;
    const Layout& l = frame.layout;
    // Made once for the frame and used to the end of this function, which is why the channel list
    // must keep its order and length until then.
    const ChannelGrouping grouping = group_channels(refs.sdi_channels, refs.video_groups);
    float y = origin.y;
    for (size_t g = 0; g < refs.video_groups.size(); ++g) {
        const std::vector<size_t>& members = grouping.members[g];
        // A group without channels gets no header and takes no height.
        if (members.empty()) continue;
        const VideoSourceGroup& group = refs.video_groups[g];
        bool collapsed = refs.collapsed_video_groups.contains(group.id);
        if (frame.visible(y, l.group_header_height())) {
            ImGui::PushID("video_group");
            ImGui::PushID(static_cast<int>(g));
            ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
            ImGui::Separator();
            ImGui::SetCursorScreenPos(ImVec2(origin.x, y + l.separator_h()));
            video_group_header_row(collapsed, refs.collapsed_video_groups, group,
                                   group.color.value_or(kGroupHeaderDefaultColor), members.size(),
                                   refs.reorder_group_id, refs.reorder_channels_open);
            ImGui::PopID();
            ImGui::PopID();
        }
        // Added whether or not the header was drawn, so y stays right for what follows. A
        // collapsed group adds nothing more than this.
        y += l.group_header_height();
        if (!collapsed)
            for (size_t index : members) y += video_channel_section(frame, index, ImVec2(origin.x, y));
    }
    if (!grouping.ungrouped.empty()) {
        if (frame.visible(y, l.ungrouped_label_height())) {
            ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
            ImGui::Separator();
            ImGui::SetCursorScreenPos(ImVec2(origin.x, y + l.separator_h()));
            ui::strong_label("Ungrouped Channels", fonts().bold);
        }
        y += l.ungrouped_label_height();
        for (size_t index : grouping.ungrouped) y += video_channel_section(frame, index, ImVec2(origin.x, y));
    }
    return y - origin.y;
}

void video_channels_panel(VideoColumnRefs& refs) {
    ui::label(icon_to_string(icon::videocam) + " Video Sources");
    ImGui::Separator();
    add_video_channel_buttons(refs);
    if (!refs.sdi_channels.empty())
        ui::label_in_font(fonts().small, "\U0001F4A1 New video channels will default to " +
                                             std::to_string(new_channel_slot_count(refs.sdi_channels)) +
                                             " embedded channels (same as first channel)");
    ImGui::Separator();
    video_groups_header(refs.add_group_open, refs.edit_groups_open, refs.video_groups);
    ImGui::Separator();
    if (refs.sdi_channels.empty()) {
        ui::label("Click '+ Add Video Source' above to create your first video source.");
        ui::label("Each video source can have 0-32 embedded audio channels.");
        ImGui::Dummy(pt(0, 20));
        // Leaves before a ColumnFrame is made: with no channels there are no sections to place and
        // no delete request can arise.
        return;
    }

    ImDrawList* draw = ImGui::GetWindowDrawList();
    ColumnFrame frame{.refs = refs,
                      .layout = make_layout(),
                      .storage = *ImGui::GetStateStorage(),
                      .clip_top = draw->GetClipRectMin().y,
                      .clip_bottom = draw->GetClipRectMax().y,
                      .dark = visuals_are_dark(),
                      .normal_text = normal_text_color(),
                      .madi_labels = MadiLabelLookup(refs.lists.madi)};
    // GetID depends on the ID stack, so the prefix is taken here, outside the pushes made for
    // groups and channels. Taken inside them, the flags would change with the position of a
    // channel.
    const ImGuiID open_flag_prefix = ImGui::GetID("sdi_collapsing_");
    frame.open_ids.reserve(refs.sdi_channels.size());
    for (const SdiChannel& channel : refs.sdi_channels)
        frame.open_ids.push_back(channel_open_flag_id(open_flag_prefix, channel.id));

    video_channel_list_header(frame);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float height = video_channel_sections(frame, origin);
    // The grouping is out of use by now, so the list may shrink. open_ids no longer matches the
    // list after this and must not be read again in this frame.
    if (frame.delete_request && delete_video_channel(refs.sdi_channels, *frame.delete_request)) refs.changed = true;

    // Skipped sections have not moved the cursor, so it is set below the computed height. That
    // keeps the closing lines in place and gives the scroll area its full length.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + height));
    ImGui::Separator();
    ui::label("Click squares: Unassigned/Assigned -> Muted -> Clear. Use drag & drop to assign.");
    ui::label("Colors: Green = Assigned, Red = Muted, Gray = Unassigned");
    ui::label("Each video source can have different amounts of embedded audio");
    ImGui::Dummy(pt(0, 20));
}

}  // namespace

void video_column_scroll(VideoColumnRefs refs) {
    // The callback borrows the parameter refs, so it has to run before this function returns. The
    // members of refs are themselves references, so edits reach the caller's data although refs is
    // passed by value.
    column_scroll_area("##video_column_scroll", [&] { video_channels_panel(refs); });
}

}  // namespace tarrow
