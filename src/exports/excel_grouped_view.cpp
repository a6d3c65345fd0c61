// The "Grouped View" sheet: each video channel as a card of its slots, three
// cards to a band; a change of video source group starts a new band. The
// legend of the kind colours stands in M and N.
#include <algorithm>

#include "app/app.h"
#include "exports/excel_sheets.h"
#include "exports/report_common.h"
#include "model/labels.h"
#include "model/video.h"

namespace tarrow::excel {

namespace {

constexpr uint32_t kDefaultTitleFill = 0x4472C4;
const Style kCardHeader{.bold = true, .fill = 0xD9D9D9, .border = Border::Thin};
const Style kCardCell{.border = Border::Thin};
const Style kLegendTitle{.size = 11, .bold = true, .border = Border::Thin};
const Style kLegendText{.border = Border::Thin};

Style card_title(uint32_t fill) {
    return {.size = 12, .bold = true, .color = xlsx::kWhite, .fill = fill, .border = Border::Medium, .align = Align::Centre};
}

// One card with its first column at `c` and its title in `row`; returns the
// row below its last row.
Row write_card(Sheet& sheet, const SdiChannel& channel, const VideoSourceGroup* group, Row row, Col c) {
    std::string title = std::string(shown_name(channel.source_type)) + " - " + channel.name;
    if (!channel.location.empty()) title += " - " + channel.location;
    if (group) title += " [" + group->name + "]";
    sheet.merge(row, c, c + 2, title, card_title(group ? group_fill(*group, kDefaultTitleFill) : kDefaultTitleFill));
    sheet.text(row + 1, c, "Assignment", kCardHeader);
    sheet.text(row + 1, c + 1, "Description", kCardHeader);
    sheet.text(row + 1, c + 2, "Audio", kCardHeader);
    row += 2;
    if (channel.assignments.empty()) {
        sheet.text(row, c, "Unassigned", kCardCell);
        sheet.text(row, c + 1, "-", kCardCell);
        sheet.text(row, c + 2, "-", kCardCell);
        return row + 1;
    }
    for (const SdiAssignment& slot : channel.assignments) {
        if (sheet.failed()) break;
        sheet.text(row, c, slot.name, kCardCell);
        if (slot.assigned) {
            sheet.text(row, c + 1, audio_source_label(*slot.assigned), kind_cell(source_kind(*slot.assigned)));
            sheet.text(row, c + 2, audio_source_short_label(*slot.assigned), kCardCell);
        } else {
            sheet.text(row, c + 1, slot.muted ? "Muted" : "Unassigned", kCardCell);
            sheet.text(row, c + 2, "-", kCardCell);
        }
        ++row;
    }
    return row;
}

}  // namespace

void write_grouped_view_sheet(const App& app, Sheet& sheet) {
    const Row start = report_generated_text(app, sheet);
    Row band = start;   // top row of the current band
    Row bottom = start; // first row the next band may use
    size_t place = 0;
    static constexpr Col kPlaces[] = {col::A, col::E, col::I};
    for (size_t i = 0; i < app.sdi_channels.size() && !sheet.failed(); ++i) {
        const SdiChannel& channel = app.sdi_channels[i];
        if (i > 0 && channel.group_id != app.sdi_channels[i - 1].group_id) {
            place = 0;
            band = bottom;
        } else if (place > 0 && place % 3 == 0) {
            band = bottom;
        }
        const Row next = write_card(sheet, channel, find_video_group(channel.group_id, app.video_groups), band,
                                    kPlaces[place % 3]);
        bottom = std::max(bottom, next + 2);
        ++place;
    }

    sheet.text(start, col::M, "Audio Type Legend:", kLegendTitle);
    for (int k = 0; k < kSourceKindCount; ++k) {
        const auto kind = static_cast<SourceKind>(k);
        sheet.text(start + 1 + static_cast<Row>(k), col::M, short_kind_word(kind), kind_cell(kind));
        sheet.text(start + 1 + static_cast<Row>(k), col::N, std::string("= ") + kind_word(kind), kLegendText);
    }

    static constexpr struct {
        Col col;
        double width;
    } kWidths[] = {{col::A, 12}, {col::B, 25}, {col::C, 12}, {col::D, 2},  {col::E, 12}, {col::F, 25}, {col::G, 12},
                   {col::H, 2},  {col::I, 12}, {col::J, 25}, {col::K, 12}, {col::M, 5},  {col::N, 15}};
    for (const auto& w : kWidths) sheet.width(w.col, w.width);
    report_footer_text(sheet, bottom);
}

}  // namespace tarrow::excel
