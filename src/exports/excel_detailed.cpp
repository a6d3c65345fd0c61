// The "Detailed Sources" sheet (every audio source in blocks by kind and
// group number, side by side) and the "Detailed View" sheet (one row per
// slot of every video channel).
#include <algorithm>
#include <map>

#include "app/app.h"
#include "exports/excel_sheets.h"
#include "exports/report_common.h"
#include "model/labels.h"
#include "model/video.h"

namespace tarrow::excel {

namespace {

constexpr uint32_t kHeaderBlue = 0x4472C4;
const Style kBlockHeader{.size = 11, .bold = true, .color = xlsx::kWhite, .fill = kHeaderBlue, .border = Border::Medium,
                         .align = Align::Centre};
const Style kSourceNumber{.border = Border::Thin, .align = Align::Centre};
const Style kTableHeader{.bold = true, .color = xlsx::kWhite, .fill = kHeaderBlue, .border = Border::Thin,
                         .align = Align::Centre};
const Style kTableCell{.border = Border::Thin};

// Pads to at least two digits: 7 gives "07", 12 stays "12" and 100 keeps all three.
std::string two_digits(uint32_t n) {
    std::string out = std::to_string(n);
    if (n < 10) out.insert(out.begin(), '0');
    return out;
}

// A source's numbers without kind word or description.
std::string source_number_label(const MadiChannel& c) {
    return std::to_string(c.major) + "." + two_digits(c.minor) + " " + c.side;
}
template <int Tag>
std::string source_number_label(const IndexedChannel<Tag>& c) {
    return std::to_string(c.major) + "." + two_digits(c.index);
}
// The "1." is fixed and not taken from the channel: pair 3 gives "1.03 " followed by the side.
std::string source_number_label(const AesChannel& c) { return "1." + two_digits(c.pair) + " " + c.side; }
std::string source_number_label(const EmbeddedChannel& c) {
    // No padding here: group 2, index 5 gives "2.5".
    return std::to_string(c.group) + "." + std::to_string(c.index);
}

// The number a block is made for, also shown in its header. For AES this is the pair, so each pair
// gets its own block.
uint32_t group_number(const MadiChannel& c) { return c.major; }
template <int Tag>
uint32_t group_number(const IndexedChannel<Tag>& c) {
    return c.major;
}
uint32_t group_number(const AesChannel& c) { return c.pair; }
uint32_t group_number(const EmbeddedChannel& c) { return c.group; }

// Places the blocks of one kind from column `c` on; returns the next block's
// column and keeps the length of the longest block.
template <class Record>
Col write_source_blocks(Sheet& sheet, Row start, Col c, const char* word, SourceKind kind,
                        const std::vector<Record>& list, size_t& longest) {
    // The map puts the blocks in ascending number order; inside a block the sources keep their
    // list order. An empty list makes no block and returns `c` unchanged, so the next kind leaves
    // no gap.
    std::map<uint32_t, std::vector<const Record*>> blocks;
    for (const Record& source : list) blocks[group_number(source)].push_back(&source);
    const Style description = kind_cell(kind);
    // Each block takes three columns: description, number and a narrow spacer. Starting at column
    // A, the first uses A and B with C as the gap, and the second starts at D.
    for (const auto& [number, sources] : blocks) {
        if (sheet.failed()) break;
        sheet.merge(start, c, c + 1, word + std::to_string(number), kBlockHeader);
        Row row = start + 1;
        for (const Record* source : sources) {
            sheet.text(row, c, source->description, description);
            sheet.text(row, c + 1, source_number_label(*source), kSourceNumber);
            ++row;
        }
        sheet.width(c, 25);
        sheet.width(c + 1, 10);
        sheet.width(c + 2, 2);
        // Shared over all kinds, since the footer must clear the longest block on the sheet.
        longest = std::max(longest, sources.size());
        c += 3;
    }
    return c;
}

// The Detailed View's columns: header and width.
constexpr struct {
    const char* header;
    double width;
} kViewColumns[] = {{"Type", 10},           {"Name", 20},        {"Ch", 5},     {"Enabled", 8},
                    {"Assignment Name", 15}, {"Audio Source", 25}, {"Audio Label", 15}, {"Type", 10},
                    {"Muted", 8},           {"Group", 15},       {"Location", 20}, {"Notes", 20}};

constexpr const char* kYes = "✅";
constexpr const char* kNo = "❌";

}  // namespace

void write_detailed_sources_sheet(const App& app, Sheet& sheet) {
    const Row start = report_generated_text(app, sheet);
    size_t longest = 0;
    Col c = col::A;
    // Each call starts at the column the last one returned, so the order of the calls is the order
    // on the sheet from left to right.
    c = write_source_blocks(sheet, start, c, "Madi ", SourceKind::Madi, app.madi_channels, longest);
    c = write_source_blocks(sheet, start, c, "Dante ", SourceKind::Dante, app.dante_channels, longest);
    c = write_source_blocks(sheet, start, c, "Waves ", SourceKind::Waves, app.waves_channels, longest);
    c = write_source_blocks(sheet, start, c, "Milan ", SourceKind::Milan, app.milan_channels, longest);
    c = write_source_blocks(sheet, start, c, "AES ", SourceKind::Aes, app.aes_channels, longest);
    write_source_blocks(sheet, start, c, "Embedded ", SourceKind::Embedded, app.embedded_channels, longest);
    // The footer's row, start + 52, sits just below a block of 51 sources;
    // a longer block pushes it two empty rows below its last source.
    constexpr size_t kBlockRowsAboveFooter = 51;
    // With 60 sources the last one is in row start + 60 and start + 61 is passed on; the footer
    // then lands in start + 63.
    report_footer_text(sheet, longest <= kBlockRowsAboveFooter ? start + 50 : start + longest + 1);
}

void write_detailed_view_sheet(const App& app, Sheet& sheet) {
    const Row start = report_generated_text(app, sheet);
    // Entry c goes to column A + c, so the table's order must match the column letters used below:
    // entry 4, "Assignment Name", is column E.
    for (Col c = 0; c < std::size(kViewColumns); ++c) sheet.text(start, col::A + c, kViewColumns[c].header, kTableHeader);

    Row row = start + 1;
    for (const SdiChannel& channel : app.sdi_channels) {
        if (sheet.failed()) return;
        const std::string type = shown_name(channel.source_type);
        const char* enabled = channel.enabled ? kYes : kNo;
        const VideoSourceGroup* group = find_video_group(channel.group_id, app.video_groups);
        // Both cases yield a temporary string, kept alive by the const reference until the loop
        // pass ends. An id that matches no group also shows a dash.
        const std::string& group_name = group ? group->name : std::string("-");
        const std::string location = channel.location.empty() ? "-" : channel.location;
        // Fills the five columns that depend on the channel alone; the seven others are left to
        // the code that writes the row. Run for each slot row, so every row names its channel.
        const auto channel_cells = [&](Row r) {
            sheet.text(r, col::A, type, kTableCell);
            sheet.text(r, col::B, channel.name, kTableCell);
            sheet.text(r, col::D, enabled, kTableCell);
            sheet.text(r, col::J, group_name, kTableCell);
            sheet.text(r, col::K, location, kTableCell);
        };
        // A channel without slots still gets one row, with dashes in most of the slot columns.
        if (channel.assignments.empty()) {
            channel_cells(row);
            sheet.text(row, col::C, "-", kTableCell);
            sheet.text(row, col::E, "Unassigned", kTableCell);
            for (Col c : {col::F, col::G, col::H, col::I, col::L}) sheet.text(row, c, "-", kTableCell);
            ++row;
            continue;
        }
        for (size_t s = 0; s < channel.assignments.size(); ++s) {
            const SdiAssignment& slot = channel.assignments[s];
            channel_cells(row);
            // Slots count from 1 and go in as a number cell, not as text.
            sheet.number(row, col::C, static_cast<double>(s + 1), kTableCell);
            sheet.text(row, col::E, slot.name, kTableCell);
            // The source is shown even when the slot is muted, unlike in the Alternative View.
            if (slot.assigned) {
                const Style kind = kind_cell(source_kind(*slot.assigned));
                sheet.text(row, col::F, audio_source_label(*slot.assigned), kind);
                sheet.text(row, col::G, audio_source_short_label(*slot.assigned), kind);
                sheet.text(row, col::H, kind_word(source_kind(*slot.assigned)), kind);
                sheet.text(row, col::I, slot.muted ? kNo : kYes, kTableCell);
                sheet.text(row, col::L, slot.notes, kTableCell);
            } else {
                // An empty slot has no source to name, so this column tells whether it is muted or
                // just unassigned.
                sheet.text(row, col::F, slot.muted ? "Muted" : "Unassigned", kTableCell);
                for (Col c : {col::G, col::H, col::I, col::L}) sheet.text(row, c, "-", kTableCell);
            }
            ++row;
        }
    }

    for (Col c = 0; c < std::size(kViewColumns); ++c) sheet.width(col::A + c, kViewColumns[c].width);
    sheet.freeze(start + 1, col::A);
    // `row` is already one past the last row written, or start + 1 when there are no channels.
    report_footer_text(sheet, row);
}

}  // namespace tarrow::excel
