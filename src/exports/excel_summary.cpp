// The "Summary" sheet: the configuration and its counts on the left (A, B),
// the Buzz Out status and the routing check on the right (E, F).
#include <algorithm>
#include <array>

#include "app/app.h"
#include "check/routing_check.h"
#include "exports/excel_sheets.h"
#include "exports/report_buzz_status.h"
#include "model/time_text.h"

namespace tarrow::excel {

namespace {

constexpr uint32_t kHeadingBlue = 0x1F4E78;
const Style kSummaryTitle{.size = 24, .bold = true, .color = kHeadingBlue};
const Style kSectionHeading{.size = 14, .bold = true, .color = kHeadingBlue};
const Style kLabel{.bold = true};
const Style kPlain{};
const Style kSuccess{.bold = true, .color = 0x008000};
const Style kError{.bold = true, .color = 0xFF0000};
const Style kWarning{.bold = true, .color = 0xFF8C00};

constexpr size_t kIssuesListed = 5;

// Joins two counts with their words: 3, " active, ", 1 and " muted" give "3 active, 1 muted". The
// texts bring their own blanks.
std::string count_text(size_t a, const char* between, size_t b, const char* after) {
    return std::to_string(a) + between + std::to_string(b) + after;
}

// Writes one line for a source list and moves the caller's `row` on. An empty list writes nothing
// and leaves `row` alone, so the lines below close up without a gap. Works for a record type with
// a `muted` field.
template <class Record>
void source_row(Sheet& sheet, Row& row, const char* label, const std::vector<Record>& list) {
    if (list.empty()) return;
    // At most the list's size, so the subtraction for the active count cannot wrap below zero.
    const auto muted = static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Record& r) { return r.muted; }));
    sheet.text(row, col::A, label, kLabel);
    sheet.text(row, col::B, count_text(list.size() - muted, " active, ", muted, " muted"), kPlain);
    ++row;
}

// The left column from row 5; returns the row below its last line.
Row write_configuration_column(const App& app, Sheet& sheet) {
    // Rows are counted as they are written because the author line may be missing: the first
    // section heading lands in row 9 with an author and in row 8 without.
    Row row = 5;
    sheet.text(row, col::A, "Configuration Name:", kLabel);
    sheet.text(row, col::B, app.config_header.name, kPlain);
    ++row;
    if (!app.config_header.author.empty()) {
        sheet.text(row, col::A, "Author:", kLabel);
        sheet.text(row, col::B, app.config_header.author, kPlain);
        ++row;
    }
    sheet.text(row, col::A, "Report Generated:", kLabel);
    sheet.text(row, col::B, format_report_time(wall_clock_now()), kPlain);
    row += 2;

    sheet.text(row, col::A, "Audio Sources Summary:", kSectionHeading);
    ++row;
    source_row(sheet, row, "MADI Sources:", app.madi_channels);
    source_row(sheet, row, "Dante Sources:", app.dante_channels);
    source_row(sheet, row, "Waves Sources:", app.waves_channels);
    source_row(sheet, row, "Milan Sources:", app.milan_channels);
    source_row(sheet, row, "AES Sources:", app.aes_channels);
    source_row(sheet, row, "Embedded Sources:", app.embedded_channels);
    ++row;

    sheet.text(row, col::A, "Video Channels Summary:", kSectionHeading);
    ++row;
    // Counters indexed by the channel's source type; the array size and the labels below must both
    // match that enum's values and order.
    std::array<size_t, 4> total{}, enabled{};
    for (const SdiChannel& channel : app.sdi_channels) {
        const auto type = static_cast<size_t>(channel.source_type);
        ++total[type];
        if (channel.enabled) ++enabled[type];
    }
    static constexpr const char* kTypeLabels[] = {"SDI Channels:", "NDI Channels:", "ST 2110 Channels:",
                                                  "ST 2022 Channels:"};
    for (size_t type = 0; type < total.size(); ++type) {
        // A type without channels gets no line; one whose channels are all disabled still shows,
        // as "0 enabled of 2 total".
        if (total[type] == 0) continue;
        sheet.text(row, col::A, kTypeLabels[type], kLabel);
        sheet.text(row, col::B, count_text(enabled[type], " enabled of ", total[type], " total"), kPlain);
        ++row;
    }
    size_t all_enabled = 0;
    for (size_t n : enabled) all_enabled += n;
    sheet.text(row, col::A, "Total Video Channels:", kLabel);
    sheet.text(row, col::B, count_text(all_enabled, " enabled of ", app.sdi_channels.size(), " total"), kPlain);
    ++row;

    // Without groups the column ends here, so the ungrouped count is shown only beside groups.
    if (app.video_groups.empty()) return row;
    ++row;
    sheet.text(row, col::A, "Video Source Groups:", kSectionHeading);
    ++row;
    for (const VideoSourceGroup& group : app.video_groups) {
        // A channel without a group has an empty `group_id`, which equals no group's id and so is
        // not counted.
        const auto members = static_cast<size_t>(std::count_if(app.sdi_channels.begin(), app.sdi_channels.end(),
                                                  [&](const SdiChannel& c) { return c.group_id == group.id; }));
        std::string value = std::to_string(members) + " channels";
        if (!group.description.empty()) value = group.description + " - " + value;
        sheet.text(row, col::A, group.name + ":", kLabel);
        sheet.text(row, col::B, value, kPlain);
        ++row;
    }
    const auto ungrouped = static_cast<size_t>(std::count_if(app.sdi_channels.begin(), app.sdi_channels.end(),
                                                             [](const SdiChannel& c) { return !c.group_id; }));
    if (ungrouped > 0) {
        sheet.text(row, col::A, "Ungrouped:", kLabel);
        sheet.text(row, col::B, std::to_string(ungrouped) + " channels", kPlain);
        ++row;
    }
    return row;
}

// Matches the status text exactly, so a wording changed in report_buzz_status would fall through
// to the warning colour, as "Incomplete" does. The returned reference is to a constant of this
// file, which outlives the call.
const Style& buzz_status_style(const std::string& status) {
    if (status == "Completed") return kSuccess;
    if (status == "Errors/Incomplete") return kError;
    if (status == "No MADI Assignments") return kPlain;
    return kWarning;
}

// The right column from row 5; returns the row below its last line.
Row write_status_column(const App& app, Sheet& sheet) {
    sheet.text(5, col::E, "Buzz Out Test Status:", kSectionHeading);
    const std::string status = report_buzz_status(app).status;
    sheet.text(6, col::E, "Status:", kLabel);
    sheet.text(6, col::F, status, buzz_status_style(status));
    // The validation heading keeps one blank row above it: it stands in row 8 with no completer,
    // in 9 with a name and in 10 with a name and a readable time.
    Row row = 8;
    if (!app.config_header.buzz_out_completed_by.empty()) {
        sheet.text(7, col::E, "Completed By:", kLabel);
        sheet.text(7, col::F, app.config_header.buzz_out_completed_by, kPlain);
        row = 9;
        // A time that cannot be parsed drops its own line; the name above it stays.
        if (const auto at = parse_time_text(app.config_header.buzz_out_completed_at)) {
            sheet.text(8, col::E, "Completed At:", kLabel);
            sheet.text(8, col::F, format_report_time(*at), kPlain);
            row = 10;
        }
    }

    sheet.text(row, col::E, "Routing Validation:", kSectionHeading);
    const std::vector<std::string> issues = run_routing_check(app, GlyphForm::Plain);
    sheet.text(row + 1, col::E, "Status:", kLabel);
    if (issues.empty()) {
        sheet.text(row + 1, col::F, "✓ No routing errors detected", kSuccess);
        return row + 2;
    }
    sheet.text(row + 1, col::F, "⚠ Routing issues detected", kError);
    sheet.text(row + 2, col::E, "Issues Found:", kLabel);
    // A numeric cell, unlike the texts around it, holding the full count and not just the issues
    // listed below.
    sheet.number(row + 2, col::F, static_cast<double>(issues.size()));
    row += 3;
    sheet.text(row, col::E, "Details:", kLabel);
    // The first issue shares the row of the "Details:" label. With the heading in row 8 and seven
    // issues, the texts fill rows 11 to 15, "... and 2 more" takes row 16 and the result is 17.
    for (size_t i = 0; i < issues.size() && i < kIssuesListed; ++i) sheet.text(row++, col::F, issues[i]);
    if (issues.size() > kIssuesListed) {
        sheet.text(row++, col::F,
                   "... and " + std::to_string(issues.size() - kIssuesListed) + " more (see Detailed View sheet)");
    }
    return row;
}

}  // namespace

void write_summary_sheet(const App& app, Sheet& sheet) {
    sheet.merge(1, col::A, col::F, "Varno | Tarrow", kSummaryTitle);
    sheet.merge(2, col::A, col::F, "Audio Routing Configuration Report", kSectionHeading);
    // Both columns start in row 5 and grow independently; the footer is placed by the longer one.
    const Row left = write_configuration_column(app, sheet);
    const Row right = write_status_column(app, sheet);
    static constexpr double kWidths[] = {22, 30, 2, 2, 22, 30};
    // Six widths for A to F, looked up by the distance from A; C and D are the narrow gap between
    // the two columns.
    for (Col c = col::A; c <= col::F; ++c) sheet.width(c, kWidths[c - col::A]);
    report_footer_text(sheet, std::max(left, right));
}

}  // namespace tarrow::excel
