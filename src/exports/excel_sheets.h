#pragma once
// The sheets of the Excel workbook and what they share: the heading block,
// the footer, the shared styles and the fill colour of each source kind.
// Each sheet writer fills the worksheet it is given; a failed write sticks
// in the workbook (xlsx_writer.h), which the builder checks after each sheet.

#include <string>

#include "exports/xlsx_writer.h"
#include "model/records.h"

namespace tarrow {

struct App;

namespace excel {

using xlsx::Align;
using xlsx::Border;
using xlsx::Col;
using xlsx::Row;
using xlsx::Sheet;
using xlsx::Style;
namespace col = xlsx::col;

inline const Style kReportTitle{.size = 16, .bold = true, .color = 0x1F4E78};
inline const Style kReportInfo{.size = 11, .color = 0x404040};
inline const Style kFooter{.size = 9, .italic = true, .color = 0x666666};

// A thin-bordered cell filled with the colour of the kind of the source in
// it.
Style kind_cell(SourceKind kind);
// The group's colour as a fill, `otherwise` when it has none.
uint32_t group_fill(const VideoSourceGroup& group, uint32_t otherwise);

// Rows 1 to 3: title, configuration name (and author), generation time.
// Returns the first row of the sheet's content, row 5.
Row report_generated_text(const App& app, Sheet& sheet);
// The footer two rows below `row`: the credit in A, the download page in B.
void report_footer_text(Sheet& sheet, Row row);

void write_summary_sheet(const App& app, Sheet& sheet);
void write_grouped_view_sheet(const App& app, Sheet& sheet);
void write_alternative_view_sheet(const App& app, Sheet& sheet);
void write_detailed_sources_sheet(const App& app, Sheet& sheet);
void write_detailed_view_sheet(const App& app, Sheet& sheet);

}  // namespace excel
}  // namespace tarrow
