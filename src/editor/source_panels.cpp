/*
 * Draws the audio source column: the choice of kind, the buttons that add sources, and the chosen
 * list as foldable sections of rows. A Layout measured from the list gives the height of each
 * section before it is drawn, so sections and rows out of view are skipped while the scroll height
 * stays right. Texts and ignore flags are edited in place, but deletions are only noted in
 * SectionActions and carried out after the last section, because sections and rows refer to
 * records by list position. Edits are reported through refs.changed.
 */
#include "editor/source_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <span>
#include <string>

#include "editor/drag_payload.h"
#include "editor/editor_widgets.h"
#include "editor/group_dialogs_logic.h"
#include "editor/source_actions.h"
#include "editor/source_builders.h"
#include "editor/source_sections.h"
#include "model/configuration.h"
#include "model/labels.h"
#include "ui/icons.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// Start of the identifier texts of a kind's group sections
// ("MADI_group_collapse_3"); AES has one section with an id of its own.
const char* const kSectionIdPrefixes[] = {"MADI_group", "Dante_group", "Waves_group",
                                          "Milan_group", "",           "embedded_group"};

// Indexed by source_view. The leading blank parts the caption from the icon put before it, and the
// channel counts must agree with those in add_sources.
const char* const kAddCaptions[] = {" Add Full MADI 64", " Add Dante 64", " Add Waves 128",
                                    " Add Milan 128",    " Add AES Pair",  " Add Embedded Group"};

constexpr const char* kAesOpenFlagId = "aes_channels_collapse";

// Sizes of the section layout, in pixels. Every row of a grid has the same
// height, so the rows in view are found by arithmetic and nothing outside the
// view is submitted; every item is placed at its computed position, so
// sections drawn and sections skipped take exactly the same room.
struct Layout {
    float frame_h = 0;    // buttons, text boxes, check boxes
    float spacing_y = 0;  // between rows of the column
    float text_h = 0;     // the grid's header labels
    float indent = 0;
    float chip_w = 0;
    float ignore_w = 0;
    float delete_w = 0;
    // In points: a source row (the chip's height) 25, the gaps between the
    // grid's columns 5 and rows 2, the description field 200 wide, 5 after
    // each section.
    float row_h = pt(25);
    float gap_x = pt(5);
    float gap_y = pt(2);
    float description_w = pt(200);
    float section_space = pt(5);

    // Distance from the top of one row to the top of the next: 25 + 2 = 27 points.
    float pitch() const { return row_h + gap_y; }
    // The gap counted with each row lies above it: the first one separates the header labels from
    // row 0, and none follows the last row.
    float grid_height(size_t rows) const { return text_h + static_cast<float>(rows) * pitch(); }
    // Header row, and when open the action row and the grid, then the space.
    float section_height(bool open, size_t rows, bool space_after) const {
        // These terms must match the offsets at which source_section places the header, the action
        // row and the grid; otherwise sections would overlap or drift apart.
        float h = frame_h + spacing_y;
        if (open) h += frame_h + spacing_y + grid_height(rows) + spacing_y;
        return space_after ? h + section_space : h;
    }
    // Left edge of a column relative to the grid: the widths and gaps of the columns before it.
    // With a chip of 70 points, column 2 starts at 70 + 5 + 200 + 5 = 280.
    float column_x(int column) const {
        const float widths[] = {chip_w, description_w, ignore_w, delete_w};
        float x = 0;
        for (int k = 0; k < column; ++k) x += widths[k] + gap_x;
        return x;
    }
    float grid_width() const { return column_x(3) + delete_w; }
};

// 0 to 9 give 1; 128 goes to 12 and then 1, which gives 3.
size_t decimal_digits(uint32_t n) {
    size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

uint32_t second_number(const MadiChannel& c) { return c.minor; }
template <int Tag>
uint32_t second_number(const IndexedChannel<Tag>& c) {
    return c.index;
}
uint32_t second_number(const EmbeddedChannel& c) { return c.index; }
// AES sources have a pair number and a side but no second number; chip_width leaves that part out
// for them.
uint32_t second_number(const AesChannel&) { return 0; }

const std::string* side_of(const MadiChannel& c) { return &c.side; }
const std::string* side_of(const AesChannel& c) { return &c.side; }
// Chosen for kinds without a side, since the plain overloads above win for MADI and AES; nullptr
// tells chip_width to reserve nothing.
template <class Record>
const std::string* side_of(const Record&) {
    return nullptr;
}

// Room for the widest chip of the list, from its largest numbers and longest
// side, without building a label per record: digits are equally wide, and a
// side is counted as that many of the widest letter.
template <class Record>
float chip_width(const std::vector<Record>& list) {
    // The largest values may come from different records, so the sample text can be wider than any
    // real label, which only costs some room.
    uint32_t first = 0, second = 0;
    size_t side = 0;
    for (const Record& c : list) {
        first = std::max(first, group_number(c));
        second = std::max(second, second_number(c));
        if (const std::string* s = side_of(c)) side = std::max(side, s->size());
    }
    constexpr SourceKind kind = source_kind_of<Record>();
    std::string widest = kind == SourceKind::Aes ? "A 1." : std::string(short_kind_word(kind)) + " ";
    // At least two digits are reserved for an AES pair and one for other groups, even when the
    // numbers in the list are shorter.
    widest.append(std::max<size_t>(kind == SourceKind::Aes ? 2 : 1, decimal_digits(first)), '8');
    if (kind != SourceKind::Aes) {
        widest += '.';
        widest.append(std::max<size_t>(kind == SourceKind::Embedded ? 1 : 2, decimal_digits(second)), '8');
    }
    if (side > 0) {
        widest += ' ';
        // The limit of 64 letters keeps one very long side text from pushing the other columns far
        // to the right.
        widest.append(std::min<size_t>(side, 64), 'W');
    }
    return std::max(pt(70), ui::text_width(widest) + ImGui::GetStyle().FramePadding.x * 2);
}

template <class Record>
Layout make_layout(const std::vector<Record>& list) {
    const ImGuiStyle& style = ImGui::GetStyle();
    Layout l;
    l.frame_h = ImGui::GetFrameHeight();
    l.spacing_y = style.ItemSpacing.y;
    l.text_h = ImGui::GetTextLineHeight();
    l.indent = style.IndentSpacing;
    l.chip_w = chip_width(list);
    // A column must hold both its header label and its widget; a check box is taken to be as wide
    // as a frame is high.
    l.ignore_w = std::max(ui::text_width("Ignore"), l.frame_h);
    l.delete_w = std::max(ui::text_width("Delete"),
                          ui::text_width(icon_to_string(icon::delete_bin)) + style.FramePadding.x * 2);
    return l;
}

std::string header_of_group(SourceKind kind, uint32_t group, size_t count, const std::string& group_name) {
    std::string text = kind_word(kind);
    if (kind == SourceKind::Embedded && !group_name.empty())
        text += " '" + group_name + "' (#" + std::to_string(group);
    else
        text += " Group #" + std::to_string(group);
    return text + " (" + std::to_string(count) + " channels)";
}

// What one section's action row and grid work on.
struct SectionActions {
    std::optional<uint32_t> delete_group;  // the group whose deletion was asked for
    std::optional<size_t> delete_row;      // list position of the row whose deletion was asked for
};

template <class Record>
void group_action_row(std::vector<Record>& list, const SourceSection& s, SourceColumnRefs& refs,
                      SectionActions& actions) {
    constexpr SourceKind kind = source_kind_of<Record>();
    // Has to be if constexpr: the other record types have no group_name, so a plain if would not
    // compile for them.
    if constexpr (kind == SourceKind::Embedded) {
        if (icon_button(icon::edit, "Rename group"))
            store_group_dialog_target(refs.dialog_storage, s.group, list[s.first_position].group_name);
        ImGui::SameLine();
    }
    // Only asks for the dialog. The configuration has not changed yet, so refs.changed stays as it
    // is.
    if (icon_button(icon::tag, "Change group number"))
        refs.group_number_request = GroupNumberRequest{kind_word(kind), s.group, std::to_string(s.group)};
    ImGui::SameLine();
    // The pair shown follows the flag as the frame began.
    const bool ignore = !s.all_ignored;
    if (icon_button(ignore ? icon::block : icon::visibility,
                    ignore ? "Ignore all channels in this group" : "Unignore all channels in this group")) {
        // Writes flags without moving records, so the positions held by this and the later
        // sections stay valid.
        set_group_ignored(list, s.group, ignore);
        refs.changed = true;
    }
    ImGui::SameLine();
    if (icon_button(icon::delete_bin, "Delete entire group")) actions.delete_group = s.group;
}

// Takes the same parameters as group_action_row so that source_section can call either; deletion
// of the whole list is not offered, hence the unnamed last one.
void aes_action_row(std::vector<AesChannel>& list, const SourceSection& s, SourceColumnRefs& refs, SectionActions&) {
    // An empty list counts as all ignored in aes_section and would otherwise show the Unignore
    // button.
    if (list.empty()) return;
    // A partly ignored list is not all ignored: the first click ignores the rest, and the next one
    // brings every channel back.
    const bool ignore = !s.all_ignored;
    const bool clicked = ignore ? ui::button(icon_to_string(icon::block))
                                : ui::button(icon_to_string(icon::visibility) + " Unignore All");
    ui::hover_text(ignore ? "Ignore all AES channels" : "Unignore all AES channels");
    if (clicked) {
        set_all_ignored(list, ignore);
        refs.changed = true;
    }
}

// One row of the grid: chip, description, Ignore box, Delete button.
template <class Record>
void source_row(std::vector<Record>& list, size_t position, ImVec2 pos, const Layout& layout, bool dark,
                SourceColumnRefs& refs, SectionActions& actions) {
    constexpr SourceKind kind = source_kind_of<Record>();
    Record& c = list[position];
    // The labels are made from a copy without its description, so that they show the numbers while
    // the record in the list keeps its text.
    AudioSource numbers{std::in_place_type<Record>, c};
    std::get<Record>(numbers).description.clear();
    const std::string short_label = audio_source_short_label(numbers);
    const std::string number_form = audio_source_label(numbers);

    // Ids of numbers only: the kind and the row's position in the list.
    const std::string row = std::to_string(position);
    ImGui::SetCursorScreenPos(pos);
    ui::filled_button(short_label, std::string("drag_") + kind_word(kind) + "_" + row,
                      ImVec2(layout.chip_w, layout.row_h), source_chip_color(dark, c.muted));
    // True during a drag from any widget, so rows passed over by the pointer do not put up their
    // hover text meanwhile.
    const bool dragging = ImGui::GetDragDropPayload() != nullptr;
    if (!dragging && ImGui::IsItemHovered()) {
        std::string hover = std::string(kind_word(kind)) + ": " + short_label + "\n" +
                            (c.description.empty() ? number_form : c.description);
        if (kind != SourceKind::Aes) hover += "\nDrag to assign";
        ui::hover_text(hover);
    }
    if (ImGui::BeginDragDropSource()) {
        // The source travels as text, not as a pointer or position, so the payload does not depend
        // on where the record stands in the list. ImGui keeps its own copy of the bytes, which
        // lets this string end with the block.
        const std::string payload = source_payload_text(kind, short_label);
        ImGui::SetDragDropPayload(kSourcePayloadType, payload.data(), payload.size());
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Items submitted between BeginDragDropSource and EndDragDropSource form the preview that
        // follows the pointer.
        ui::label(short_label);
        ImGui::EndDragDropSource();
    }

    // Centres the frame-high widgets beside the taller chip: a frame of 21 in a row of 25 moves
    // down by 2. A frame taller than the row gives a negative inset and sticks out evenly above
    // and below.
    const float inset = (layout.row_h - layout.frame_h) / 2;
    ImGui::SetCursorScreenPos(ImVec2(pos.x + layout.column_x(1), pos.y + inset));
    // The id is built from the position, so two records with equal numbers still have separate
    // fields.
    if (ui::text_field("description_" + row, c.description, number_form, layout.description_w)) refs.changed = true;

    ImGui::SetCursorScreenPos(ImVec2(pos.x + layout.column_x(2), pos.y + inset));
    if (ui::check_box("", c.muted, "ignore_" + row)) refs.changed = true;

    ImGui::SetCursorScreenPos(ImVec2(pos.x + layout.column_x(3), pos.y + inset));
    // Erasing here would leave c dangling and shift the positions of the rows still to be drawn.
    if (ui::button(icon_to_string(icon::delete_bin), "delete_" + row)) actions.delete_row = position;
    if (kind != SourceKind::Aes) ui::hover_text("Delete channel");
}

// The grid of one section at `pos`: header labels, then the rows in view.
template <class Record>
void source_grid(std::vector<Record>& list, std::span<const size_t> rows, ImVec2 pos, const Layout& layout,
                 float clip_top, float clip_bottom, SourceColumnRefs& refs, SectionActions& actions) {
    const char* headers[] = {"Channel", "Description", "Ignore", "Delete"};
    // The labels are left out once they have scrolled off above the view.
    if (pos.y + layout.text_h >= clip_top)
        for (int k = 0; k < 4; ++k) {
            ImGui::SetCursorScreenPos(ImVec2(pos.x + layout.column_x(k), pos.y));
            ui::label(headers[k]);
        }
    // Must agree with Layout::grid_height, which counts the same gap above row 0.
    const float rows_top = pos.y + layout.text_h + layout.gap_y;
    // With a pitch of 27, rows_top 100 and a view from 190 to 300, first is floor(3.33) = 3 and
    // last is ceil(7.41) = 8, so rows 3 to 7 are drawn, including those cut by an edge.
    const auto first = static_cast<size_t>(std::clamp(std::floor((clip_top - rows_top) / layout.pitch()), 0.0f,
                                                      static_cast<float>(rows.size())));
    // Clamped while still a float, because converting a negative value to size_t is undefined. A
    // grid wholly above the view gets first = last = rows.size(), one wholly below gets 0 for
    // both, and the loop does nothing.
    const auto last = static_cast<size_t>(std::clamp(std::ceil((clip_bottom - rows_top) / layout.pitch()), 0.0f,
                                                     static_cast<float>(rows.size())));
    const bool dark = visuals_are_dark();
    // k is the place in the section and sets the height on screen; rows[k] is the position in the
    // whole list.
    for (size_t k = first; k < last; ++k)
        source_row(list, rows[k], ImVec2(pos.x, rows_top + static_cast<float>(k) * layout.pitch()), layout, dark, refs,
                   actions);
}

// One section: header row, and while open, the indented action row and grid.
// Returns the height it takes.
template <class Record, class ActionRow>
float source_section(std::vector<Record>& list, const SourceSection& s, std::span<const size_t> rows,
                     const char* flag_text, std::string_view header, bool space_after, ImVec2 pos,
                     const Layout& layout, SourceColumnRefs& refs, SectionActions& actions, ActionRow action_row) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // Taken before PushID, so the flag's id depends on flag_text and the surrounding scope only. A
    // section without a stored flag starts open.
    const ImGuiID flag_id = ImGui::GetID(flag_text);
    bool open = storage->GetBool(flag_id, true);
    const float clip_top = ImGui::GetWindowDrawList()->GetClipRectMin().y;
    const float clip_bottom = ImGui::GetWindowDrawList()->GetClipRectMax().y;
    // A section out of view submits nothing but still returns its full height, so that the
    // sections after it keep their places.
    if (pos.y + layout.section_height(open, rows.size(), space_after) < clip_top || pos.y > clip_bottom)
        return layout.section_height(open, rows.size(), space_after);

    // The action buttons have the same icons and texts in every section; this scope keeps their
    // ids apart.
    ImGui::PushID(flag_text);
    ImGui::SetCursorScreenPos(pos);
    collapsible_header_toggle(open, flag_id, header);
    if (open) {
        const ImVec2 content(pos.x + layout.indent, pos.y + layout.frame_h + layout.spacing_y);
        ImGui::SetCursorScreenPos(content);
        action_row(list, s, refs, actions);
        const ImVec2 grid(content.x, content.y + layout.frame_h + layout.spacing_y);
        source_grid(list, rows, grid, layout, clip_top, clip_bottom, refs, actions);
    }
    ImGui::PopID();
    // Worked out again after the header call, so the next section is placed by the state in which
    // this one was drawn.
    return layout.section_height(open, rows.size(), space_after);
}

// Reserves the room the sections took so that the scroll area knows its
// content size.
void end_sections(ImVec2 origin, float height, const Layout& layout) {
    // ImGui adds the item spacing after the Dummy, so it is taken off here and the cursor ends
    // exactly at origin.y + height. The Dummy is needed because moving the cursor alone is not a
    // submitted item.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + height - ImGui::GetStyle().ItemSpacing.y));
    ImGui::Dummy(ImVec2(layout.indent + layout.grid_width(), 0));
}

// Must run after the last section is drawn, when no section, row span or record reference into the
// list is in use any more.
void apply_section_actions(auto& list, const SectionActions& actions, bool& changed) {
    // Rows go by position, groups by number: the row first, while the
    // positions still hold.
    if (actions.delete_row && *actions.delete_row < list.size()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*actions.delete_row));
        changed = true;
    }
    if (actions.delete_group) {
        delete_group_channels(list, *actions.delete_group);
        changed = true;
    }
}

template <class Record>
void grouped_sections(std::vector<Record>& list, SourceColumnRefs& refs) {
    constexpr SourceKind kind = source_kind_of<Record>();
    // Holds positions into the list as it is now, so nothing may insert, erase or sort records
    // before apply_section_actions.
    const SourceSections sections = build_source_sections(list);
    // Measured over the whole list, not per section, so that the columns of all groups line up.
    const Layout layout = make_layout(list);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Shared by all sections of the list; a click in one of them is carried out after the loop.
    SectionActions actions;
    float y = 0;
    char flag_text[64];
    for (const SourceSection& s : sections.sections) {
        // The open flag is tied to the group number, so a group given another number looks up
        // another flag. The longest text, embedded_group_collapse_4294967295, has 34 characters
        // and fits the buffer.
        std::snprintf(flag_text, sizeof flag_text, "%s_collapse_%u", kSectionIdPrefixes[static_cast<int>(kind)], s.group);
        // Stays empty for a section out of view. The test below uses the open height whatever the
        // flag says, so for a folded section it can at most build a text that is not needed.
        std::string header;
        // The header text is built only for sections in view.
        if (ImGui::IsRectVisible(ImVec2(origin.x, origin.y + y),
                                 ImVec2(origin.x + 1, origin.y + y + layout.section_height(true, s.count, true)))) {
            const std::string* name = nullptr;
            // The name is read from the first record of the section and stands for the whole
            // group.
            if constexpr (kind == SourceKind::Embedded) name = &list[s.first_position].group_name;
            header = header_of_group(kind, s.group, s.count, name ? *name : std::string());
        }
        // The returned height includes the space after the section, so y is the top of the next
        // one.
        y += source_section(list, s, sections.rows_of(s), flag_text, header, true, ImVec2(origin.x, origin.y + y),
                            layout, refs, actions, group_action_row<Record>);
    }
    end_sections(origin, y, layout);
    apply_section_actions(list, actions, refs.changed);
}

void aes_section(std::vector<AesChannel>& list, SourceColumnRefs& refs) {
    // The whole list is treated as one section, which lets AES use the same drawing code; its
    // group number is not used by aes_action_row.
    SourceSection all{.count = list.size()};
    all.all_ignored = std::none_of(list.begin(), list.end(), [](const AesChannel& c) { return !c.muted; });
    std::vector<size_t> rows(list.size());
    // Rows are shown in list order, so row k is simply position k.
    std::iota(rows.begin(), rows.end(), size_t{0});
    const Layout layout = make_layout(list);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    SectionActions actions;
    const std::string header = "AES Channels (" + std::to_string(list.size()) + ")";
    const float height =
        source_section(list, all, rows, kAesOpenFlagId, header, false, origin, layout, refs, actions, aes_action_row);
    end_sections(origin, height, layout);
    apply_section_actions(list, actions, refs.changed);
}

// The next item of a row that wraps onto the next line when it runs out of
// width.
void same_line_if_room(float item_width) {
    // The content region is given relative to the window, while item rectangles are in screen
    // coordinates; adding the window position makes them comparable.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    // With right at 300, a last item ending at 250 and a spacing of 8, an item 40 wide ends at 298
    // and stays; one 45 wide would end at 303 and wraps.
    if (x + item_width <= right) ImGui::SameLine();
}

void source_view_selector(uint8_t& source_view) {
    // The order must follow the values of SourceKind, since add_source_buttons casts the chosen
    // index to that type.
    const char* const names[] = {"MADI", "Dante", "Waves", "Milan", "AES", "Embedded"};
    ui::label("Audio Source Views:");
    for (uint8_t k = 0; k < 6; ++k) {
        same_line_if_room(ui::text_width(names[k]));
        if (ui::selectable_label(names[k], source_view == k)) source_view = k;
    }
}

void embedded_group_size_choices(uint32_t& embedded_group_size) {
    // A current size that is not among those offered still shows in the closed box, but no entry
    // is marked as chosen.
    for (uint32_t size : kEmbeddedGroupSizes)
        if (ui::combo_entry(std::to_string(size), embedded_group_size == size, static_cast<int>(size)))
            embedded_group_size = size;
}

void add_source_buttons(SourceColumnRefs& refs) {
    // A larger value names no kind and would read past the end of kAddCaptions.
    if (refs.source_view > 5) return;
    const auto kind = static_cast<SourceKind>(refs.source_view);
    if (kind == SourceKind::Embedded) {
        // Lowers the text to the line of the framed box that follows it.
        ImGui::AlignTextToFramePadding();
        ui::label("Group Size:");
        ImGui::SameLine();
        // Room for three digits, the arrow button and the padding on both sides.
        const float width = ui::text_width("888") + ImGui::GetFrameHeight() + ImGui::GetStyle().FramePadding.x * 2;
        if (ui::begin_combo("embedded_size", std::to_string(refs.embedded_group_size), width)) {
            embedded_group_size_choices(refs.embedded_group_size);
            ui::end_combo();
        }
        ImGui::SameLine();
    }
    // add_sources runs only on a click. When it finds no free group number it returns false, and
    // the configuration is not marked as changed.
    if (ui::button(icon_to_string(icon::add) + kAddCaptions[refs.source_view]) &&
        add_sources(kind, refs.lists, refs.madi_sequential_numbering, refs.embedded_group_size))
        refs.changed = true;
}

void madi_numbering_toggle(SourceColumnRefs& refs) {
    ImGui::AlignTextToFramePadding();
    ui::label("MADI Schema:");
    ImGui::SameLine();
    // Names the scheme in force, not the one the button switches to.
    ui::label(refs.madi_sequential_numbering ? "Sequential (1.01, 1.02...)" : "Paired (1.01 L/R)");
    ImGui::SameLine();
    if (ui::button("\U0001F504") &&
        toggle_madi_numbering(refs.madi_sequential_numbering, refs.lists.madi, refs.sdi_channels))
        refs.changed = true;
}

bool kind_list_empty(const SourceColumnRefs& refs) {
    switch (refs.source_view) {
        case 0: return refs.lists.madi.empty();
        case 1: return refs.lists.dante.empty();
        case 2: return refs.lists.waves.empty();
        case 3: return refs.lists.milan.empty();
        case 4: return refs.lists.aes.empty();
        case 5: return refs.lists.embedded.empty();
        // An unknown view counts as empty, so the panel stops before the sections.
        default: return true;
    }
}

}  // namespace

ImVec4 source_chip_color(bool dark, bool ignored) {
    if (dark) return rgb(ignored ? 0xA02828 : 0x505050);
    return rgb(ignored ? 0xC86464 : 0xDCDCDC);
}

// refs is passed by value but holds references, so writes reach the caller's data. The selector
// and the buttons come before the sections, so a newly chosen kind or an added group is drawn in
// the same frame.
void audio_sources_panel(SourceColumnRefs refs) {
    ui::label(icon_to_string(icon::headphones) + " Audio Sources");
    ImGui::Separator();
    source_view_selector(refs.source_view);
    add_source_buttons(refs);
    if (refs.source_view == 0) {
        ImGui::Separator();
        madi_numbering_toggle(refs);
    }
    // Tested only after the buttons, which must stay reachable for an empty list and may just have
    // filled it.
    if (kind_list_empty(refs)) return;
    ImGui::Separator();
    switch (refs.source_view) {
        case 0: grouped_sections(refs.lists.madi, refs); break;
        case 1: grouped_sections(refs.lists.dante, refs); break;
        case 2: grouped_sections(refs.lists.waves, refs); break;
        case 3: grouped_sections(refs.lists.milan, refs); break;
        case 4: aes_section(refs.lists.aes, refs); break;
        case 5: grouped_sections(refs.lists.embedded, refs); break;
        default: break;
    }
}

void sources_column_scroll(SourceColumnRefs refs) {
    column_scroll_area("##sources_column_scroll", [&] { audio_sources_panel(refs); });
}

}  // namespace tarrow
