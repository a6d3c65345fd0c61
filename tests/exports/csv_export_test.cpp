/*
 * Checks the CSV export by comparing the whole text for a shared sample configuration, by testing
 * which sections an almost empty one still gets, and by reading awkward user text back. The first
 * two tests fix the exact bytes, so a change of order, quoting or blank lines shows at once. The
 * last goes through a small CSV parser kept here, which turns the text back into fields that must
 * equal the input.
 */
#include "exports/csv_export.h"

#include <gtest/gtest.h>

#include "support/test_env.h"
#include "exports/export_fixture.h"

namespace tarrow {
namespace {

using testing::export_fixture;
using testing::slot_with;
using testing::video_channel;

TEST(CsvExport, FixtureBytes) {
    const App app = export_fixture();
    // Group shows None for a channel without a group and Unknown when its group no longer exists.
    // A channel without slots still gets one UNASSIGNED row. Sources are matched by their number,
    // not their text: D 2.05 and its Twin both list Cam 1. The colour and detail columns are in
    // quotes even where the content needs none.
    const std::string want =
        "=== VIDEO SOURCE GROUPS ===\n"
        "Group Name,Description,Color (RGB),Member Count\n"
        "Stage,Main hall,\"255,0,128\",1\n"
        "Booth,,\"None\",0\n"
        "\n"
        "\n"
        "=== VIDEO SOURCE CHANNEL ASSIGNMENTS ===\n"
        "Type,Name,Group,Location,Embedded Channels,Audio Source,Audio Name,Audio Type,Status\n"
        "SDI,Cam 1,Stage,Truck 2,3,1.5 L,MADI 1.05 L,MADI,OK\n"
        "SDI,Cam 1,Stage,Truck 2,3,D 2.05,\"Vocal, lead\",Dante,OK\n"
        "SDI,Cam 1,Stage,Truck 2,3,UNASSIGNED,,,EMPTY\n"
        "NDI,Cam 2,None,N/A,3,1.5 L,Old name,MADI,OK\n"
        "NDI,Cam 2,None,N/A,3,UNASSIGNED,,,EMPTY\n"
        "NDI,Cam 2,None,N/A,3,E 1.2,Embedded 1.02,Embedded,OK\n"
        "ST 2110,\"Desk \"\"A\"\"\",Unknown,N/A,0,UNASSIGNED,,,EMPTY\n"
        "\n"
        "\n"
        "=== MADI CHANNEL ASSIGNMENTS ===\n"
        "MADI Channel,Description,Muted,SDI Assignments,Assignment Details\n"
        "1.2 R,,NO,UNASSIGNED,\"No assignments\"\n"
        "1.5 ,Spare,YES,UNASSIGNED,\"No assignments\"\n"
        "1.5 L,,NO,Cam 1; Cam 2,\"Cam 1 (CH1); Cam 2 (CH1)\"\n"
        "\n"
        "=== DANTE CHANNEL ASSIGNMENTS ===\n"
        "DANTE Channel,Description,Muted,SDI Assignments,Assignment Details\n"
        "D 2.05,\"Vocal, lead\",NO,Cam 1,\"Cam 1 (CH2)\"\n"
        "D 2.05,Twin,NO,Cam 1,\"Cam 1 (CH2)\"\n"
        "\n"
        "=== AES CHANNEL ASSIGNMENTS ===\n"
        "AES Channel,Description,Muted,SDI Assignments,Assignment Details\n"
        "A 1.03 L,,NO,UNASSIGNED,\"No assignments\"\n"
        "\n"
        "=== EMBEDDED CHANNEL ASSIGNMENTS ===\n"
        "EMBEDDED Channel,Description,Muted,SDI Assignments,Assignment Details\n"
        "E 1.2,,NO,Cam 2,\"Cam 2 (CH3)\"\n";
    EXPECT_EQ(build_csv_export(app), want);
    // The sort works on copies.
    EXPECT_EQ(app.madi_channels, export_fixture().madi_channels);
}

TEST(CsvExport, EmptyConfigurationAndSectionsLeftOut) {
    const std::string channel_header =
        "=== VIDEO SOURCE CHANNEL ASSIGNMENTS ===\n"
        "Type,Name,Group,Location,Embedded Channels,Audio Source,Audio Name,Audio Type,Status\n";
    // The channel section keeps its header even with no channels; the group and source sections
    // are left out.
    EXPECT_EQ(build_csv_export(App{}), channel_header + "\n");

    App only_milan;
    // Listed as 10 before 9, but the export sorts by number and puts 4.09 first.
    only_milan.milan_channels = {{4, 10, true, ""}, {4, 9, false, ""}};
    only_milan.sdi_channels = {video_channel("V", VideoSourceType::ST2022, {slot_with("CH1", AudioSource{MilanChannel{4, 9, false, ""}})})};
    EXPECT_EQ(build_csv_export(only_milan), channel_header +
                                                "ST 2022,V,None,N/A,1,Mi 4.09,Milan 4.09,Milan,OK\n"
                                                "\n"
                                                "\n"
                                                "=== MILAN CHANNEL ASSIGNMENTS ===\n"
                                                "MILAN Channel,Description,Muted,SDI Assignments,Assignment Details\n"
                                                "Mi 4.09,,NO,V,\"V (CH1)\"\n"
                                                "Mi 4.10,,YES,UNASSIGNED,\"No assignments\"\n");
}

// Splits RFC 4180 text into rows of fields.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
    // Starting with one row of one empty field means that back().back() always exists. It also
    // means that text ending in a line break yields a last row with a single empty field.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside a quoted field stand for one, so the second is skipped; a single
            // one ends the quoting. Commas and line breaks in between are plain content.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    return rows;
}

TEST(CsvExport, UserTextCannotBreakARow) {
    for (const std::string text : {"a,b", "say \"hi\"", "two\nlines", "cr\r\nlf", "\"", ",", "plain; text (x)"}) {
        SCOPED_TRACE(text);
        App app;
        app.video_groups = {{testing::fixed_uuid(1), text, text, std::nullopt}};
        app.dante_channels = {{1, 1, false, text}};
        app.sdi_channels = {video_channel(text, VideoSourceType::SDI,
                                          {slot_with(text, AudioSource{app.dante_channels[0]})}, testing::fixed_uuid(1),
                                          text)};
        const auto rows = parse_csv(build_csv_export(app));
        // Five rows for the group section with its two blank ones, five for the channels, three
        // for Dante and the empty row after the final line break: 5 + 5 + 3 + 1 = 14.
        ASSERT_EQ(rows.size(), 14u);
        EXPECT_EQ(rows[2], (std::vector<std::string>{text, text, "None", "1"}));
        EXPECT_EQ(rows[7], (std::vector<std::string>{"SDI", text, text, text, "1", "D 1.01", text, "Dante", "OK"}));
        EXPECT_EQ(rows[12], (std::vector<std::string>{"D 1.01", text, "NO", text, text + " (" + text + ")"}));
    }
}

}  // namespace
}  // namespace tarrow
