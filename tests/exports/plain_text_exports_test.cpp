// Files for other programs hold plain Unicode: the icon font's glyphs, which
// the window's texts open with, never reach them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/routing_check.h"
#include "exports/export_fixture.h"
#include "exports/csv_export.h"
#include "exports/excel_export.h"
#include "exports/html_report.h"
#include "exports/json_report.h"
#include "model/utf8.h"
#include "ui/icons.h"
#include "workbook_reader.h"

namespace tarrow {
namespace {

using testing::FixedClock;
using testing::slot_with;
using testing::video_channel;

// The code points of the private-use area (U+E000 to U+F8FF, where the icon
// font has its glyphs) in a UTF-8 text.
std::vector<char32_t> private_use_code_points(std::string_view text) {
    std::vector<char32_t> found;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = decode_utf8(text, i, cp);
        if (length == 0) {
            ++i;
            continue;
        }
        if (cp >= 0xE000 && cp <= 0xF8FF) found.push_back(cp);
        i += length;
    }
    return found;
}

// Every text cell of every sheet, one per line.
std::string workbook_texts(const nlohmann::json& book) {
    std::string out;
    for (const auto& name : book["sheets"])
        for (const auto& [at, cell] : book[name.get<std::string>()]["cells"].items())
            if (cell["v"].is_string()) out += cell["v"].get<std::string>() + "\n";
    return out;
}

// One routing issue of each kind: a source routed nowhere, a slot carrying
// an ignored source (the window's text opens with the warning glyph) and an
// empty slot.
App every_routing_issue() {
    App app;
    app.config_header.name = "Truck";
    app.madi_channels = {{1, 1, "L", false, ""}, {1, 2, "R", true, ""}};
    app.sdi_channels = {video_channel("Cam 1", VideoSourceType::SDI,
                                      {slot_with("CH1", AudioSource{app.madi_channels[1]}), slot_with("CH2")})};
    return app;
}

TEST(ExportedTexts, HoldNoIconFontGlyphs) {
    FixedClock clock;
    const App app = every_routing_issue();
    const std::string muted_issue = " Cam 1 CH1 is assigned to muted MADI M 1.02 R (MADI 1.02 R)";
    ASSERT_EQ(run_routing_check(app).at(1), icon_to_string(icon::warning) + muted_issue) << "the window's text";

    const auto html = build_html_report(app);
    const auto json = build_json_report(app);
    const auto workbook = build_excel_workbook(app);
    ASSERT_TRUE(html && json && workbook);
    const nlohmann::json book = testing::read_workbook(workbook.value());
    const struct {
        const char* name;
        std::string text;
    } exports[] = {
        {"HTML report, also the PDF export's page", html.value()},
        {"CSV", build_csv_export(app)},
        {"JSON report", json.value()},
        {"Excel workbook", workbook_texts(book)},
    };
    for (const auto& e : exports) {
        EXPECT_FALSE(e.text.empty()) << e.name;
        EXPECT_EQ(private_use_code_points(e.text), std::vector<char32_t>{}) << e.name;
    }

    // The Summary's routing details carry the warning sign in its place.
    EXPECT_NE(workbook_texts(book).find("\n\u26A0" + muted_issue + "\n"), std::string::npos) << workbook_texts(book);
    EXPECT_EQ(run_routing_check(app, GlyphForm::Plain).at(1), "\u26A0" + muted_issue);
}

}  // namespace
}  // namespace tarrow
