/*
 * Turns the routing state into one CSV text by collecting finished rows in a list of lines and
 * joining them at the end. The group and channel sections read the app directly; the source
 * sections look the other way, from a source to the slots that hold it, through an index built
 * once from the channels. That index keeps pointers into the app's channels, so these must stay
 * unchanged until the text is built. Sorting works on copies, so the app keeps its own order.
 */
#include "exports/csv_export.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "exports/export_file.h"
#include "exports/report_common.h"
#include "model/labels.h"
#include "model/sort_orders.h"
#include "model/source_key.h"
#include "model/video.h"

namespace tarrow {

namespace {

using Lines = std::vector<std::string>;

// Doubles each quote inside the text: 5" mic becomes "5"" mic". Empty text gives a bare pair of
// quotes, where append_field writes nothing.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A field as it stands, unless a comma, quote or line break in it would
// break the row: then quoted, its quotes doubled.
void append_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) out += text;
    else append_quoted(out, text);
}

void append_group_section(Lines& lines, const App& app) {
    if (app.video_groups.empty()) return;
    lines.emplace_back("=== VIDEO SOURCE GROUPS ===");
    lines.emplace_back("Group Name,Description,Color (RGB),Member Count");
    for (const VideoSourceGroup& group : app.video_groups) {
        size_t members = 0;
        for (const SdiChannel& channel : app.sdi_channels)
            if (channel.group_id == group.id) ++members;
        std::string color = "None";
        if (group.color)
            color = std::to_string(group.color->r) + "," + std::to_string(group.color->g) + "," +
                    std::to_string(group.color->b);
        std::string row;
        append_field(row, group.name);
        row += ',';
        append_field(row, group.description);
        row += ',';
        // Quoted in every case: a colour such as 244,67,54 holds commas and must stay one field.
        append_quoted(row, color);
        row += ',';
        row += std::to_string(members);
        lines.push_back(std::move(row));
    }
    lines.emplace_back();
    lines.emplace_back();
}

// An id that matches no group gives "Unknown", which tells it apart from a channel without a
// group. The view points into `groups` or at a literal, so it must not outlive the list.
std::string_view group_name_of(const SdiChannel& channel, const std::vector<VideoSourceGroup>& groups) {
    if (!channel.group_id) return "None";
    const VideoSourceGroup* group = find_video_group(channel.group_id, groups);
    return group ? std::string_view(group->name) : std::string_view("Unknown");
}

// Audio Source of a channel row: the MADI number key, else the short label.
std::string audio_source_text(const AudioSource& source) {
    if (const auto* madi = std::get_if<MadiChannel>(&source)) return madi_number_key(*madi);
    return audio_source_short_label(source);
}

// Writes nine fields a row: `head` holds the first five with a trailing comma, and each slot adds
// the other four. The type, count and kind words go in unquoted, so they must not hold commas or
// quotes.
void append_channel_section(Lines& lines, const App& app) {
    lines.emplace_back("=== VIDEO SOURCE CHANNEL ASSIGNMENTS ===");
    lines.emplace_back("Type,Name,Group,Location,Embedded Channels,Audio Source,Audio Name,Audio Type,Status");
    for (const SdiChannel& channel : app.sdi_channels) {
        std::string head = shown_name(channel.source_type);
        head += ',';
        append_field(head, channel.name);
        head += ',';
        append_field(head, group_name_of(channel, app.video_groups));
        head += ',';
        append_field(head, channel.location.empty() ? std::string_view("N/A") : channel.location);
        head += ',';
        head += std::to_string(channel.embedded_audio_count);
        head += ',';
        // A channel without slots still gets one row; the loop below then adds nothing.
        // UNASSIGNED,,,EMPTY fills the four remaining fields, two of them blank.
        if (channel.assignments.empty()) lines.push_back(head + "UNASSIGNED,,,EMPTY");
        for (const SdiAssignment& slot : channel.assignments) {
            std::string row = head;
            // The status depends only on whether a source is held; the slot's mute is not read
            // here.
            if (slot.assigned) {
                append_field(row, audio_source_text(*slot.assigned));
                row += ',';
                append_field(row, audio_source_label(*slot.assigned));
                row += ',';
                row += kind_word(source_kind(*slot.assigned));
                row += ",OK";
            } else {
                row += "UNASSIGNED,,,EMPTY";
            }
            lines.push_back(std::move(row));
        }
    }
    lines.emplace_back();
    lines.emplace_back();
}

struct SlotRef {
    const SdiChannel* channel = nullptr;
    const SdiAssignment* slot = nullptr;
};

// Every slot that holds a copy, by the copy's kind and short label, in
// channel and slot order; built once so each source row is one lookup.
using SlotIndex = std::unordered_map<SourceKey, std::vector<SlotRef>, SourceKeyHash>;

// Loops by reference, because the stored addresses must be those of the app's own channels and
// slots. A source held by three slots gets three entries under one key.
SlotIndex index_slots(const std::vector<SdiChannel>& channels) {
    SlotIndex index;
    for (const SdiChannel& channel : channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned) index[source_key(*slot.assigned)].push_back({&channel, &slot});
    return index;
}

// One source section; nothing when the list is empty. `sorted` is a sorted
// copy of the kind's list.
template <class Record>
void write_csv_assignment_section(Lines& lines, std::string_view word, const std::vector<Record>& sorted,
                                  const SlotIndex& index) {
    if (sorted.empty()) return;
    lines.push_back("=== " + std::string(word) + " CHANNEL ASSIGNMENTS ===");
    lines.push_back(std::string(word) + " Channel,Description,Muted,SDI Assignments,Assignment Details");
    // Shared empty list for sources without a slot, so `slots` can be a reference in both cases.
    static const std::vector<SlotRef> kNone;
    for (const Record& source : sorted) {
        const auto found = index.find(source_key(source));
        const std::vector<SlotRef>& slots = found == index.end() ? kNone : found->second;
        // A source without a slot gets its fixed words here and skips the loop. Otherwise the
        // channel name is repeated for each slot: two slots of CAM 1 named L and R give "CAM 1;
        // CAM 1" and "CAM 1 (L); CAM 1 (R)".
        std::string names = slots.empty() ? "UNASSIGNED" : "";
        std::string details = slots.empty() ? "No assignments" : "";
        for (size_t i = 0; i < slots.size(); ++i) {
            if (i > 0) {
                names += "; ";
                details += "; ";
            }
            names += slots[i].channel->name;
            details += slots[i].channel->name;
            details += " (";
            details += slots[i].slot->name;
            details += ')';
        }
        std::string row;
        append_field(row, report_source_label(source));
        row += ',';
        append_field(row, source.description);
        row += source.muted ? ",YES," : ",NO,";
        append_field(row, names);
        row += ',';
        append_quoted(row, details);
        lines.push_back(std::move(row));
    }
    lines.emplace_back();
}

// `sort` must order the vector in place; an empty list returns before the copy is made.
template <class Record, class Sort>
void append_source_section(Lines& lines, std::string_view word, const std::vector<Record>& list, Sort sort,
                           const SlotIndex& index) {
    if (list.empty()) return;
    std::vector<Record> sorted = list;
    sort(sorted);
    write_csv_assignment_section(lines, word, sorted, index);
}

}  // namespace

std::string build_csv_export(const App& app) {
    Lines lines;
    append_group_section(lines, app);
    append_channel_section(lines, app);
    const SlotIndex index = index_slots(app.sdi_channels);
    append_source_section(lines, "MADI", app.madi_channels, sort_madi, index);
    append_source_section(lines, "DANTE", app.dante_channels, sort_numbered<1>, index);
    append_source_section(lines, "WAVES", app.waves_channels, sort_numbered<2>, index);
    append_source_section(lines, "MILAN", app.milan_channels, sort_numbered<3>, index);
    append_source_section(lines, "AES", app.aes_channels, sort_aes, index);
    append_source_section(lines, "EMBEDDED", app.embedded_channels, sort_embedded, index);

    // Counts one line feed per line, one more than the join needs, so the append loop stays within
    // the reservation.
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line feeds go between lines only; the text still ends in one because the last section
        // closes with an empty line.
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

void export_csv(const App& app) {
    // The text is always built: there is no build failure to report.
    static const ExportFile kCsvFile{
        .filter = {"CSV files", {"csv"}},
        .name_suffix = "_routing.csv",
        .save_failure = "Failed to save CSV file:",
        .save_closing = "Please check that the file is not open in another program."};
    // The text is complete before save_export is entered, so the file holds the state at the
    // moment of the command.
    save_export(app, build_csv_export(app), kCsvFile);
}

}  // namespace tarrow
