/*
 * Runs the Excel export from the workbook build to the saved file and supplies what the sheet
 * writers share: kind fills, group fills, heading and footer. The builder walks a table of sheet
 * names and writer functions, and each writer fills the sheet just added. Writers return nothing,
 * so their errors are read from the workbook's status. The finished bytes or the first error then
 * pass to save_export, which does the asking, writing and reporting.
 */
#include "exports/excel_export.h"

#include "app/app.h"
#include "exports/download_page.h"
#include "exports/excel_sheets.h"
#include "exports/export_file.h"
#include "model/time_text.h"

namespace tarrow {

namespace excel {

Style kind_cell(SourceKind kind) {
    // Indexed by the enum's value without a range check, so the six fills must follow the order of
    // SourceKind and a new kind needs an entry here.
    static constexpr uint32_t fills[] = {0xB4C7DC, 0xC5E0B4, 0xFFE699, 0xD5CEED, 0xF4B084, 0xD9D9D9};
    return {.fill = fills[static_cast<int>(kind)], .border = Border::Thin};
}

uint32_t group_fill(const VideoSourceGroup& group, uint32_t otherwise) {
    if (!group.color) return otherwise;
    // Packs the parts as 0xRRGGBB: 0x12, 0x34 and 0x56 give 0x123456.
    return uint32_t{group.color->r} << 16 | uint32_t{group.color->g} << 8 | group.color->b;
}

Row report_generated_text(const App& app, Sheet& sheet) {
    sheet.text(1, col::A, "Varno | Tarrow", kReportTitle);
    std::string line = app.config_header.name;
    if (!app.config_header.author.empty()) line += " | Author: " + app.config_header.author;
    sheet.text(2, col::A, line, kReportInfo);
    sheet.text(3, col::A, "Report generated: " + format_report_time(wall_clock_now()), kReportInfo);
    return 5;
}

void report_footer_text(Sheet& sheet, Row row) {
    sheet.text(row + 2, col::A, "Report made by Varno | Tarrow - Download from ", kFooter);
    sheet.url(row + 2, col::B, download_page_address());
}

}  // namespace excel

Result<std::string> build_excel_workbook(const App& app) {
    auto book = xlsx::Workbook::create();
    if (!book) return Error{book.error()};
    static constexpr struct {
        const char* name;
        void (*write)(const App&, xlsx::Sheet&);
    } kSheets[] = {
        {"Summary", excel::write_summary_sheet},
        {"Grouped View", excel::write_grouped_view_sheet},
        {"Alternative View", excel::write_alternative_view_sheet},
        {"Detailed Sources", excel::write_detailed_sources_sheet},
        {"Detailed View", excel::write_detailed_view_sheet},
    };
    for (const auto& entry : kSheets) {
        auto sheet = book.value()->add_sheet(entry.name);
        if (!sheet) return Error{sheet.error()};
        entry.write(app, sheet.value());
        // Checked before the next sheet is added, so the first failed write ends the build and its
        // error is the one returned.
        if (const Status status = book.value()->status(); !status) return Error{status.error()};
    }
    return book.value()->finish();
}

void export_excel(const App& app) {
    static const ExportFile kExcelFile{
        .build_failure = "Failed to generate Excel file:",
        .filter = {"Excel files", {"xlsx"}},
        .name_suffix = "_routing.xlsx",
        .save_failure = "Failed to save Excel file:",
        .save_closing = "If the file is open in Excel, please close it and try again."};
    save_export(app, build_excel_workbook(app), kExcelFile);
}

}  // namespace tarrow
