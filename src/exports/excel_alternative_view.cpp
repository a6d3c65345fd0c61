// The "Alternative View" sheet: per video source group a banner and one row
// per channel, one column per slot position. Groups by name, the channels
// without a group last.
#include <algorithm>
#include <map>

#include "app/app.h"
#include "exports/excel_sheets.h"
#include "exports/report_common.h"
#include "model/labels.h"
#include "model/sort_orders.h"
#include "model/video.h"

namespace tarrow::excel {

namespace {

// Fallback for groups without a colour of their own, and the fill of the Ungrouped banner.
constexpr uint32_t kDefaultBannerFill = 0xD9E2F3;
const Style kChannelName{.bold = true, .border = Border::Thin, .align = Align::Left};
const Style kVideoType{.border = Border::Thin, .align = Align::Centre};
const Style kColumnHeader{.bold = true, .color = xlsx::kWhite, .fill = 0x4472C4, .border = Border::Medium,
                          .align = Align::Centre};
// Wrapping is needed because a slot's text holds a line feed between its two labels.
const Style kSlot{.border = Border::Thin, .align = Align::Left, .wrap = true};
const Style kAbsentSlot{.color = 0x999999, .fill = 0xF2F2F2, .border = Border::Thin, .align = Align::Centre};
const Style kMutedSlot{.italic = true, .fill = 0xFFE699, .border = Border::Thin, .align = Align::Centre};

Style banner(uint32_t fill) { return {.size = 11, .bold = true, .fill = fill, .border = Border::Medium}; }

constexpr Col kFirstSlotCol = col::C;

// Fills every slot column up to the sheet's widest channel, so the rows keep one width. With four
// columns, a count of 3 and two slot records, columns 1 and 2 come from the records, 3 stays empty
// and 4 shows a dash. The size test has to come before the record is read.
void write_channel_row(Sheet& sheet, const SdiChannel& channel, Row row, uint64_t slot_columns) {
    sheet.text(row, col::A, channel.name, kChannelName);
    sheet.text(row, col::B, shown_name(channel.source_type), kVideoType);
    for (uint64_t p = 1; p <= slot_columns && !sheet.failed(); ++p) {
        const Col c = kFirstSlotCol + p - 1;
        if (p > channel.embedded_audio_count) {
            sheet.text(row, c, "-", kAbsentSlot);
        } else if (p > channel.assignments.size()) {
            sheet.text(row, c, "", kSlot);
        } else if (const SdiAssignment& slot = channel.assignments[p - 1]; slot.muted) {
            // Mute wins over the source: a muted slot does not show what it holds.
            sheet.text(row, c, "Muted", kMutedSlot);
        } else if (slot.assigned) {
            sheet.text(row, c, audio_source_short_label(*slot.assigned) + "\n" + audio_source_label(*slot.assigned), kSlot);
        } else {
            sheet.text(row, c, "", kSlot);
        }
    }
}

}  // namespace

void write_alternative_view_sheet(const App& app, Sheet& sheet) {
    const Row start = report_generated_text(app, sheet);
    uint64_t slot_columns = 0;
    for (const SdiChannel& channel : app.sdi_channels) slot_columns = std::max(slot_columns, channel.embedded_audio_count);
    if (slot_columns == 0) {
        sheet.text(start + 2, col::A, "No embedded audio channels configured.");
        return;
    }
    // A count beyond the sheet's columns fails here, before any slot loop.
    const Col last_col = slot_columns >= xlsx::kMaxCol ? xlsx::kMaxCol + 1 : kFirstSlotCol + slot_columns - 1;
    sheet.width(col::A, 20);
    sheet.width(col::B, 8);
    // `last_col` is capped before the addition, as a huge count could wrap round to a small,
    // valid-looking column.
    sheet.width(kFirstSlotCol, last_col, 18);
    if (sheet.failed()) return;

    // Keyed by group id, so a group without channels gets no block. The pointers keep list order
    // within a block.
    std::map<GroupId, std::vector<const SdiChannel*>> blocks;
    for (const SdiChannel& channel : app.sdi_channels) blocks[channel.group_id].push_back(&channel);
    std::vector<GroupId> order;
    order.reserve(blocks.size());
    for (const auto& [id, channels] : blocks) order.push_back(id);
    // The map runs in id order, so the keys are sorted by name separately.
    sort_group_ids_by_name(order, app.video_groups);

    Row row = start;
    for (const GroupId& id : order) {
        // Leaves one empty row between blocks. With start = 3 and two channels, the banner is in
        // row 5, the headers in 6, the channels in 7 and 8, and the next banner in row 10. An id
        // that matches no group gets no banner, and its column headers move up into that row.
        Row header = row + 2;
        if (const VideoSourceGroup* group = find_video_group(id, app.video_groups)) {
            std::string text = "═══ " + group->name;
            if (!group->description.empty()) text += " - " + group->description;
            text += " ═══";
            sheet.merge(header, col::A, last_col, text, banner(group_fill(*group, kDefaultBannerFill)));
            ++header;
        } else if (!id) {
            sheet.merge(header, col::A, last_col, "═══ Ungrouped ═══", banner(kDefaultBannerFill));
            ++header;
        }
        sheet.text(header, col::A, "Record Name", kColumnHeader);
        sheet.text(header, col::B, "Video", kColumnHeader);
        for (uint64_t p = 1; p <= slot_columns && !sheet.failed(); ++p)
            sheet.text(header, kFirstSlotCol + p - 1, "CH" + std::to_string(p), kColumnHeader);
        row = header;
        for (const SdiChannel* channel : blocks[id]) write_channel_row(sheet, *channel, ++row, slot_columns);
        if (sheet.failed()) return;
    }
    report_footer_text(sheet, row + 2);
}

}  // namespace tarrow::excel
