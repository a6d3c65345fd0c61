/*
 * Builds workbooks from small configurations, reads the finished bytes back as JSON and compares
 * cells, styles, merged ranges, widths and links. workbook_of does this round trip, and cell joins
 * a cell's value and style into one string for comparison. The sheet tests on the sample
 * configuration share one workbook built once; the others build their own to pin row arithmetic,
 * optional rows and the writer's limits. A FixedClock has to be alive during a build whose report
 * time is compared.
 */
#include "exports/excel_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_env.h"
#include "exports/export_fixture.h"
#include "exports/download_page.h"
#include "platform/process.h"
#include "workbook_reader.h"

namespace tarrow {
namespace {

using testing::export_fixture;
using testing::FixedClock;
using testing::slot_with;
using testing::TempDir;
using testing::video_channel;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

const std::string kLink = download_page_address();
const std::string kFooterText = "Report made by Varno | Tarrow - Download from ";

Json workbook_of(const App& app) {
    const auto bytes = build_excel_workbook(app);
    if (!bytes) {
        // A fatal gtest assertion needs a function returning void, so the failure is recorded here
        // and an empty object returned.
        ADD_FAILURE() << bytes.error();
        return Json::object();
    }
    return testing::read_workbook(bytes.value());
}

// A cell as "value [style]"; "-" for a cell that is not there.
std::string cell(const Json& book, const std::string& sheet, const std::string& at) {
    const Json& cells = book[sheet]["cells"];
    if (!cells.contains(at)) return "-";
    const Json& c = cells[at];
    // Numbers are printed without a mark, so 3 and "3" look alike here; where the difference
    // matters, the tests check the cell's "t" entry as well. A null value becomes empty text.
    std::string value = c["v"].is_null() ? "" : c["v"].is_string() ? c["v"].get<std::string>() : c["v"].dump();
    return value + " [" + c["s"].get<std::string>() + "]";
}

struct CellCase {
    const char* at;
    std::string want;
};

void expect_cells(const Json& book, const std::string& sheet, const std::vector<CellCase>& cases) {
    for (const CellCase& c : cases) EXPECT_EQ(cell(book, sheet, c.at), c.want) << sheet << " " << c.at;
}

// The heading block of the fixture and the footer in `footer_row`.
void expect_heading_and_footer(const Json& book, const std::string& sheet, int footer_row) {
    expect_cells(book, sheet,
                 {{"A1", "Varno | Tarrow [16pt bold #1F4E78]"},
                  {"A2", "Studio A | Author: Kim [#404040]"},
                  {"A3", "Report generated: 2025-06-01 12:34 UTC [#404040]"},
                  {"A4", "-"}});
    const std::string row = std::to_string(footer_row);
    EXPECT_EQ(cell(book, sheet, "A" + row), kFooterText + " [9pt italic #666666]") << sheet;
    // The whole link map is compared, so a second link on the sheet would fail too.
    EXPECT_EQ(book[sheet]["links"], (Json{{"B" + row, kLink}})) << sheet;
}

// These suffixes begin with a space because they follow a cell's value. For a styled cell without
// a value the suffix alone is the full expected string, as with kThin in the notes column.
const std::string kTitle = " [12pt bold #FFFFFF fill #4472C4 medium center]";
const std::string kHeader = " [bold #FFFFFF fill #4472C4 medium center]";
const std::string kTableHeader = " [bold #FFFFFF fill #4472C4 thin center]";
const std::string kThin = " [thin]";

class ExcelFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The clock is replaced just while the workbook is built; the report time is fixed in the
        // cells by then.
        FixedClock clock;
        book_ = new Json(workbook_of(export_fixture()));
    }
    static void TearDownTestSuite() {
        delete book_;
        book_ = nullptr;
    }
    const Json& book() const { return *book_; }

private:
    static Json* book_;
};
Json* ExcelFixture::book_ = nullptr;

TEST_F(ExcelFixture, FiveSheetsInOrder) {
    EXPECT_EQ(book()["sheets"], (Strings{"Summary", "Grouped View", "Alternative View", "Detailed Sources", "Detailed View"}));
}

TEST_F(ExcelFixture, Summary) {
    const Json& sheet = book()["Summary"];
    EXPECT_EQ(sheet["merged"], (Strings{"A1:F1", "A2:F2"}));
    EXPECT_EQ(sheet["widths"], (Json{{"A", 22}, {"B", 30}, {"C", 2}, {"D", 2}, {"E", 22}, {"F", 30}}));
    EXPECT_EQ(sheet["freeze"], nullptr);
    // The left and right blocks fill their rows independently. Active plus muted gives the number
    // of sources: the sample's three MADI channels are 2 active and 1 muted. Each issue takes one
    // row from F11 down.
    expect_cells(book(), "Summary",
                 {{"A1", "Varno | Tarrow [24pt bold #1F4E78]"},
                  {"A2", "Audio Routing Configuration Report [14pt bold #1F4E78]"},
                  {"A5", "Configuration Name: [bold]"}, {"B5", "Studio A []"},
                  {"A6", "Author: [bold]"}, {"B6", "Kim []"},
                  {"A7", "Report Generated: [bold]"}, {"B7", "2025-06-01 12:34 UTC []"},
                  {"A9", "Audio Sources Summary: [14pt bold #1F4E78]"},
                  {"A10", "MADI Sources: [bold]"}, {"B10", "2 active, 1 muted []"},
                  {"A11", "Dante Sources: [bold]"}, {"B11", "2 active, 0 muted []"},
                  {"A12", "AES Sources: [bold]"}, {"A13", "Embedded Sources: [bold]"}, {"A14", "-"},
                  {"A15", "Video Channels Summary: [14pt bold #1F4E78]"},
                  {"A16", "SDI Channels: [bold]"}, {"B16", "1 enabled of 1 total []"},
                  {"A17", "NDI Channels: [bold]"}, {"B17", "0 enabled of 1 total []"},
                  {"A18", "ST 2110 Channels: [bold]"},
                  {"A19", "Total Video Channels: [bold]"}, {"B19", "2 enabled of 3 total []"},
                  {"A21", "Video Source Groups: [14pt bold #1F4E78]"},
                  {"A22", "Stage: [bold]"}, {"B22", "Main hall - 1 channels []"},
                  {"A23", "Booth: [bold]"}, {"B23", "0 channels []"},
                  {"A24", "Ungrouped: [bold]"}, {"B24", "1 channels []"},
                  {"E5", "Buzz Out Test Status: [14pt bold #1F4E78]"},
                  {"E6", "Status: [bold]"}, {"F6", "Incomplete [bold #FF8C00]"},
                  {"E7", "-"},
                  {"E8", "Routing Validation: [14pt bold #1F4E78]"},
                  {"F9", "⚠ Routing issues detected [bold #FF0000]"},
                  {"E10", "Issues Found: [bold]"}, {"F10", "3 []"},
                  {"E11", "Details: [bold]"},
                  {"F11", "🔍 MADI M 1.02 R (MADI 1.02 R) is available but unassigned []"},
                  {"F13", "📡 Cam 2 CH2 (CH2) has no audio assignment []"}});
    // The "n" type shows that the count is stored as a number, which the joined text can't tell.
    EXPECT_EQ(sheet["cells"]["F10"]["t"], "n");
    // The footer goes two rows below the longer (left) column.
    EXPECT_EQ(sheet["links"], (Json{{"B27", kLink}}));
}

TEST_F(ExcelFixture, GroupedView) {
    const Json& sheet = book()["Grouped View"];
    // Cam 1 (Stage), then Cam 2 (no group) and Desk (a deleted group) each
    // start a band of their own.
    EXPECT_EQ(sheet["merged"], (Strings{"A12:C12", "A19:C19", "A5:C5"}));
    EXPECT_EQ(sheet["widths"], (Json{{"A", 12}, {"B", 25}, {"C", 12}, {"D", 2}, {"E", 12}, {"F", 25}, {"G", 12},
                                     {"H", 2}, {"I", 12}, {"J", 25}, {"K", 12}, {"M", 5}, {"N", 15}}));
    // A band takes a title row, a header row and one row per slot, then two empty rows. Cam 1
    // fills rows 5 to 9 and Cam 2 rows 12 to 16; Desk has no slots but still gets one row, so it
    // ends at 21. The next band would start at 24, and the footer goes two rows below that, at 26.
    expect_heading_and_footer(book(), "Grouped View", 26);
    // Cam 1's second slot is muted, yet this sheet shows its source; "Muted" appears in the slot
    // with nothing assigned. The title takes the colour of an existing group: 255, 0, 128 becomes
    // FF0080.
    expect_cells(book(), "Grouped View",
                 {{"A5", "SDI - Cam 1 - Truck 2 [Stage] [12pt bold #FFFFFF fill #FF0080 medium center]"},
                  {"A6", "Assignment [bold fill #D9D9D9 thin]"}, {"C6", "Audio [bold fill #D9D9D9 thin]"},
                  {"A7", "CH1" + kThin}, {"B7", "MADI 1.05 L [fill #B4C7DC thin]"}, {"C7", "M 1.05 L" + kThin},
                  {"B8", "Vocal, lead [fill #C5E0B4 thin]"},
                  {"B9", "Muted" + kThin}, {"C9", "-" + kThin}, {"A10", "-"},
                  {"A12", "NDI - Cam 2" + kTitle},
                  {"B14", "Old name [fill #B4C7DC thin]"},
                  {"B15", "Unassigned" + kThin},
                  {"B16", "Embedded 1.02 [fill #D9D9D9 thin]"}, {"C16", "E 1.2" + kThin},
                  {"A19", "ST 2110 - Desk \"A\"" + kTitle},
                  {"A21", "Unassigned" + kThin}, {"B21", "-" + kThin}, {"C21", "-" + kThin},
                  {"M5", "Audio Type Legend: [bold thin]"},
                  {"M6", "M [fill #B4C7DC thin]"}, {"N6", "= MADI" + kThin},
                  {"M7", "D [fill #C5E0B4 thin]"}, {"M8", "W [fill #FFE699 thin]"},
                  {"M9", "Mi [fill #D5CEED thin]"}, {"M10", "A [fill #F4B084 thin]"},
                  {"M11", "E [fill #D9D9D9 thin]"}, {"N11", "= Embedded" + kThin}});
}

TEST_F(ExcelFixture, AlternativeView) {
    const Json& sheet = book()["Alternative View"];
    // Banners span all five columns. Booth has no channels and so gets none, and neither does the
    // deleted group.
    EXPECT_EQ(sheet["merged"], (Strings{"A10:E10", "A14:E14"}));
    EXPECT_EQ(sheet["widths"], (Json{{"A", 20}, {"B", 8}, {"C", 18}, {"D", 18}, {"E", 18}}));
    // Each section is a header row plus its channels, with a banner above where there is one: rows
    // 7 to 8, 10 to 12 and 14 to 16, parted by one empty row. The footer follows at 20.
    expect_heading_and_footer(book(), "Alternative View", 20);
    const std::string slot = " [thin left wrap]";
    // A grey dash means the channel has no such slot, while an existing slot without a source
    // stays blank inside its border. Here muting wins over the source: CH2 of Cam 1 reads "Muted"
    // although the Grouped View shows what it carries.
    expect_cells(book(), "Alternative View",
                 {// The channel of a deleted group comes first, without a banner.
                  {"A6", "-"}, {"A7", "Record Name" + kHeader}, {"B7", "Video" + kHeader}, {"E7", "CH3" + kHeader},
                  {"A8", "Desk \"A\" [bold thin left]"}, {"B8", "ST 2110 [thin center]"},
                  {"C8", "- [#999999 fill #F2F2F2 thin center]"},
                  {"A10", "═══ Stage - Main hall ═══ [bold fill #FF0080 medium]"},
                  {"A11", "Record Name" + kHeader},
                  {"A12", "Cam 1 [bold thin left]"},
                  {"C12", "M 1.05 L\nMADI 1.05 L" + slot},
                  {"D12", "Muted [italic fill #FFE699 thin center]"},
                  {"E12", "Muted [italic fill #FFE699 thin center]"},
                  {"A14", "═══ Ungrouped ═══ [bold fill #D9E2F3 medium]"},
                  {"C16", "M 1.05 L\nOld name" + slot}, {"D16", slot}, {"E16", "E 1.2\nEmbedded 1.02" + slot}});
}

TEST_F(ExcelFixture, DetailedSources) {
    const Json& sheet = book()["Detailed Sources"];
    EXPECT_EQ(sheet["merged"], (Strings{"A5:B5", "D5:E5", "G5:H5", "J5:K5"}));
    EXPECT_EQ(sheet["widths"], (Json{{"A", 25}, {"B", 10}, {"C", 2}, {"D", 25}, {"E", 10}, {"F", 2}, {"G", 25},
                                     {"H", 10}, {"I", 2}, {"J", 25}, {"K", 10}, {"L", 2}}));
    // The longest block here ends at row 8, yet the footer stands at 57; a block has to reach
    // further down to move it.
    expect_heading_and_footer(book(), "Detailed Sources", 57);
    const std::string number = " [thin center]";
    // Channels aren't sorted by number here, unlike in the CSV export: 1.05 L comes before 1.02 R.
    // A channel without a description has an empty name cell that still carries the type's fill.
    expect_cells(book(), "Detailed Sources",
                 {{"A5", "Madi 1" + kHeader},
                  {"A6", " [fill #B4C7DC thin]"}, {"B6", "1.05 L" + number},
                  {"B7", "1.02 R" + number},
                  {"A8", "Spare [fill #B4C7DC thin]"}, {"B8", "1.05 " + number},
                  {"D5", "Dante 2" + kHeader}, {"D6", "Vocal, lead [fill #C5E0B4 thin]"}, {"E6", "2.05" + number},
                  {"D7", "Twin [fill #C5E0B4 thin]"},
                  {"G5", "AES 3" + kHeader}, {"H6", "1.03 L" + number}, {"G6", " [fill #F4B084 thin]"},
                  {"J5", "Embedded 1" + kHeader}, {"K6", "1.2" + number}});
}

TEST_F(ExcelFixture, DetailedView) {
    const Json& sheet = book()["Detailed View"];
    EXPECT_EQ(sheet["merged"], Strings{});
    // The scrolling part starts at A6, so the five rows down to the table header stay in view.
    EXPECT_EQ(sheet["freeze"], "A6");
    EXPECT_EQ(sheet["widths"], (Json{{"A", 10}, {"B", 20}, {"C", 5}, {"D", 8}, {"E", 15}, {"F", 25}, {"G", 15},
                                     {"H", 10}, {"I", 8}, {"J", 15}, {"K", 20}, {"L", 20}}));
    // Three rows for Cam 1, three for Cam 2 and one for Desk fill 6 to 12; two empty rows lead to
    // 15.
    expect_heading_and_footer(book(), "Detailed View", 15);
    const char* headers[] = {"Type", "Name", "Ch", "Enabled", "Assignment Name", "Audio Source", "Audio Label",
                             "Type", "Muted", "Group", "Location", "Notes"};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(cell(book(), "Detailed View", std::string(1, char('A' + c)) + "5"), headers[c] + kTableHeader);
    const auto row = [&](int r) {
        Strings out;
        for (char c = 'A'; c <= 'L'; ++c) out.push_back(cell(book(), "Detailed View", c + std::to_string(r)));
        return out;
    };
    const std::string madi = " [fill #B4C7DC thin]";
    const std::string dante = " [fill #C5E0B4 thin]";
    // In the "Muted" column, ✅ stands for an unmuted slot such as this one and ❌ for the muted one
    // in row 7. A slot without a source gets a dash instead.
    EXPECT_EQ(row(6), (Strings{"SDI" + kThin, "Cam 1" + kThin, "1" + kThin, "✅" + kThin, "CH1" + kThin,
                               "MADI 1.05 L" + madi, "M 1.05 L" + madi, "MADI" + madi, "✅" + kThin, "Stage" + kThin,
                               "Truck 2" + kThin, kThin}));
    // Muted and still carrying its source.
    EXPECT_EQ(row(7)[5] + row(7)[8], "Vocal, lead" + dante + "❌" + kThin);
    // Empty and muted, with notes that are not shown.
    EXPECT_EQ(row(8), (Strings{"SDI" + kThin, "Cam 1" + kThin, "3" + kThin, "✅" + kThin, "CH3" + kThin,
                               "Muted" + kThin, "-" + kThin, "-" + kThin, "-" + kThin, "Stage" + kThin,
                               "Truck 2" + kThin, "-" + kThin}));
    EXPECT_EQ(row(10)[3] + row(10)[5] + row(10)[9] + row(10)[10], "❌" + kThin + "Unassigned" + kThin + "-" + kThin + "-" + kThin);
    // A channel without slots, in a group that was deleted.
    EXPECT_EQ(row(12), (Strings{"ST 2110" + kThin, "Desk \"A\"" + kThin, "-" + kThin, "✅" + kThin,
                                "Unassigned" + kThin, "-" + kThin, "-" + kThin, "-" + kThin, "-" + kThin,
                                "-" + kThin, "-" + kThin, "-" + kThin}));
    EXPECT_EQ(sheet["cells"]["C6"]["t"], "n");
}

TEST(Excel, EmptyConfiguration) {
    FixedClock clock;
    App app;
    app.config_header.name = "Empty";
    const Json book = workbook_of(app);
    // Without an author its row is left out, so the rest of the left block moves up by one, from 7
    // to 6 for the report time. The right block doesn't move with it. Types without channels get
    // no line, but the total stays.
    expect_cells(book, "Summary",
                 {{"B5", "Empty []"}, {"A6", "Report Generated: [bold]"},
                  {"A8", "Audio Sources Summary: [14pt bold #1F4E78]"}, {"A9", "-"},
                  {"A10", "Video Channels Summary: [14pt bold #1F4E78]"},
                  {"A11", "Total Video Channels: [bold]"}, {"B11", "0 enabled of 0 total []"},
                  {"F6", "No MADI Assignments []"},
                  {"E8", "Routing Validation: [14pt bold #1F4E78]"},
                  {"F9", "✓ No routing errors detected [bold #008000]"}, {"E10", "-"},
                  {"A14", kFooterText + " [9pt italic #666666]"}});
    // With no bands the next free row is still 5, which puts the footer at 7. The legend is
    // written even without channels.
    expect_cells(book, "Grouped View", {{"A2", "Empty [#404040]"}, {"A5", "-"}, {"M5", "Audio Type Legend: [bold thin]"},
                                        {"N11", "= Embedded" + kThin}, {"A7", kFooterText + " [9pt italic #666666]"}});
    expect_cells(book, "Alternative View", {{"A7", "No embedded audio channels configured. []"}});
    EXPECT_EQ(book["Alternative View"]["links"], Json::object());
    EXPECT_EQ(book["Alternative View"]["widths"], Json::object());
    // Three heading cells and the message are all there is: this sheet gets neither footer nor
    // column widths.
    EXPECT_EQ(book["Alternative View"]["cells"].size(), 4u);
    EXPECT_EQ(book["Detailed Sources"]["links"], (Json{{"B57", kLink}}));
    EXPECT_EQ(book["Detailed View"]["links"], (Json{{"B8", kLink}}));
    EXPECT_EQ(book["Detailed View"]["freeze"], "A6");
}

TEST(Excel, SummaryStatusRows) {
    FixedClock clock;
    App app;
    app.config_header.buzz_out_completed_by = "Lee";
    // Completed at a time that does not parse: only the name row.
    app.config_header.buzz_out_completed_at = "yesterday";
    // None of these seven is assigned, so each counts as an issue. The sheet lists five, in F12 to
    // F16, and sums up the other 7 - 5 = 2 in one line.
    for (uint32_t n = 1; n <= 7; ++n) app.dante_channels.push_back({1, n, false, ""});
    app.madi_channels = {{1, 1, "", false, ""}};
    SdiAssignment verified = slot_with("CH1", AudioSource{app.madi_channels[0]});
    verified.buzz_result = BuzzResult::Verified;
    app.sdi_channels = {video_channel("V", VideoSourceType::SDI, {verified})};
    App with_time;
    // Assigns just the base-class part, so the header has to be copied separately.
    static_cast<ConfigurationLists&>(with_time) = app;
    with_time.config_header = app.config_header;
    // The offset is two hours behind UTC, so 10:00 is shown as 12:00 UTC.
    with_time.config_header.buzz_out_completed_at = "2025-05-01T10:00:00-02:00";

    const Json book = workbook_of(app);
    expect_cells(book, "Summary",
                 {{"F6", "Completed [bold #008000]"}, {"E7", "Completed By: [bold]"}, {"F7", "Lee []"}, {"E8", "-"},
                  {"E9", "Routing Validation: [14pt bold #1F4E78]"}, {"F11", "7 []"},
                  {"E12", "Details: [bold]"}, {"F16", "🔍 Dante D 1.05 (Dante 1.05) is available but unassigned []"},
                  {"F17", "... and 2 more (see Detailed View sheet) []"}, {"F18", "-"}});
    // A readable time adds the row at 8, which pushes the validation block from 9 to 10.
    expect_cells(workbook_of(with_time), "Summary",
                 {{"E8", "Completed At: [bold]"}, {"F8", "2025-05-01 12:00 UTC []"},
                  {"E10", "Routing Validation: [14pt bold #1F4E78]"}});
}

TEST(Excel, GroupedViewBands) {
    FixedClock clock;
    App app;
    const Uuid x = testing::fixed_uuid(1), y = testing::fixed_uuid(2);
    app.video_groups = {{x, "X", "", Rgb{0, 0, 255}}, {y, "Y", "", std::nullopt}};
    const auto ch = [](const char* name, Uuid group, size_t slots) {
        std::vector<SdiAssignment> list;
        for (size_t i = 0; i < slots; ++i) list.push_back(slot_with("CH" + std::to_string(i + 1)));
        return video_channel(name, VideoSourceType::SDI, list, group);
    };
    // Four of X (the second the tallest, 8 slots), then Y, then X again.
    app.sdi_channels = {ch("a", x, 1), ch("b", x, 8), ch("c", x, 1), ch("d", x, 1), ch("e", y, 1), ch("f", x, 1)};
    const Json book = workbook_of(app);
    // Band 1: rows 5..14 (b is 10 rows tall); band 2 starts two empty rows below.
    EXPECT_EQ(book["Grouped View"]["merged"], (Strings{"A17:C17", "A22:C22", "A27:C27", "A5:C5", "E5:G5", "I5:K5"}));
    // d doesn't fit in the first band of three and wraps to row 17. A change of group starts a new
    // band too, and f gets its own although X was used before, because bands follow the list
    // order.
    expect_cells(book, "Grouped View", {{"A5", "SDI - a [X] [12pt bold #FFFFFF fill #0000FF medium center]"},
                                        {"A22", "SDI - e [Y]" + kTitle}, {"A27", "SDI - f [X] [12pt bold #FFFFFF fill #0000FF medium center]"}});
    EXPECT_EQ(book["Grouped View"]["links"], (Json{{"B34", kLink}}));
}

TEST(Excel, LongSourceBlockPushesTheFooterDown) {
    FixedClock clock;
    App app;
    for (uint32_t n = 1; n <= 64; ++n) app.madi_channels.push_back({1, n, "", false, ""});
    app.dante_channels = {{1, 1, false, "x"}};
    const Json book = workbook_of(app);
    // The 64 channels fill rows 6 to 69, past row 57, so the footer goes to 69 + 3 = 72. The two
    // blanks after 1.64 are the number's own trailing space and the separator before the style.
    expect_cells(book, "Detailed Sources", {{"B69", "1.64  [thin center]"}, {"B57", "1.52  [thin center]"},
                                            {"A72", kFooterText + " [9pt italic #666666]"}});
    EXPECT_EQ(book["Detailed Sources"]["links"], (Json{{"B72", kLink}}));
}

TEST(Excel, TextIsNeverAFormula) {
    App app;
    app.madi_channels = {{1, 1, "", false, "=SUM(A1:A2)"}};
    app.sdi_channels = {video_channel("=1+1", VideoSourceType::SDI, {slot_with("@x", AudioSource{app.madi_channels[0]})})};
    const Json book = workbook_of(app);
    // Spreadsheet programs read a typed leading = as a formula, so the cell type has to be "s" for
    // text; an equal value alone would not prove it.
    EXPECT_EQ(book["Detailed Sources"]["cells"]["A6"], (Json{{"v", "=SUM(A1:A2)"}, {"t", "s"}, {"s", "fill #B4C7DC thin"}}));
    EXPECT_EQ(book["Detailed View"]["cells"]["B6"]["t"], "s");
    EXPECT_EQ(book["Detailed View"]["cells"]["B6"]["v"], "=1+1");
}

TEST(Excel, WriterLimitsEndTheBuild) {
    App too_long;
    too_long.sdi_channels = {video_channel("V", VideoSourceType::SDI, {slot_with("CH1")})};
    // Notes of an empty slot are left out of the sheet, so the slot needs a source for the long
    // text to reach the writer.
    too_long.sdi_channels[0].assignments[0].assigned = AudioSource{DanteChannel{1, 1, false, ""}};
    too_long.sdi_channels[0].assignments[0].notes = std::string(32768, 'x');
    App fits;
    fits.sdi_channels = too_long.sdi_channels;
    // One character less than above is exactly the limit and has to pass.
    fits.sdi_channels[0].assignments[0].notes = std::string(32767, 'x');
    App too_wide;
    too_wide.sdi_channels = {video_channel("V", VideoSourceType::SDI, {})};
    // The number of columns follows this count even though the slot list is empty, so the writer
    // runs out of columns.
    too_wide.sdi_channels[0].embedded_audio_count = UINT64_MAX;

    // Nothing of the build stays behind in the temporary folder.
    TempDir tmp;
    // Temporary files go to a fresh folder from here on, so the last check sees just what these
    // three builds leave.
    testing::ScopedEnv tmpdir("TMPDIR", tmp.path().string());

    const auto long_result = build_excel_workbook(too_long);
    ASSERT_FALSE(long_result);
    EXPECT_EQ(long_result.error(), "String exceeds Excel's limit of 32,767 characters.");
    EXPECT_TRUE(build_excel_workbook(fits));
    const auto wide_result = build_excel_workbook(too_wide);
    ASSERT_FALSE(wide_result);
    EXPECT_EQ(wide_result.error(), "Worksheet row or column index out of range.");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace tarrow
