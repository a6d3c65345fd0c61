// The About page and its licences list: what is shown for what the page's
// record holds, the licences text's reading rules, the images and links.
#include "shell/about_page.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/version.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"
#include "ui/embedded_data.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// Window titles double as lookup keys: the harness finds items and windows by this text, so it has
// to match the title the page draws.
constexpr const char* kAbout = "About Varno | Tarrow";
constexpr const char* kLicenses = "Third-Party Software Licenses";

// Five lines, blank ones included: title, rule, blank, sentence, blank. The parser skips that many
// lines without looking at them, and the line count of the program's own list below relies on the
// same five.
const std::string kHeader =
    "Third-Party Software Licenses\r\n==============================\r\n\r\n"
    "This project uses the following open source packages:\r\n\r\n";

// Draws the two About windows with the given record and state of the
// test's own (the program's own About windows stay closed).
void draw_about(FrameHarness& h, AboutPageState& state, const AboutInfo& info) {
    // The state is captured by reference, so a test can open a window after this call and see the
    // flags the buttons change; it must outlive the frames drawn. The record is copied, so it has
    // to be filled in before the call, and later edits to it are not drawn.
    h.extra_widgets = [&state, info] {
        show_about_window(state, info, about_images());
        show_third_party_licenses(state, info);
    };
}

// Gives the button labels in the order drawn, so a comparison checks order as well as presence.
// The window is matched by part of its name because Dear ImGui puts the parent's name into that of
// a child window.
std::vector<std::string> buttons_in(const FrameHarness& h, std::string_view window) {
    std::vector<std::string> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Button && item.window.find(window) != std::string::npos) out.push_back(item.text);
    return out;
}

// Each body is appended to the fixed header. A package line claims the line after it: in "A 1, B
// 2, C 3, License: MIT" the second line becomes the licence of A 1, and reading resumes with C 3
// as a package. A licence line found where a package is due is skipped, and a package with no line
// after it gives no entry.
TEST(LicensesList, ReadingRules) {
    const struct {
        const char* what;
        std::string body;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"blocks", "A 1\r\nLicense: MIT\r\n\r\nB 2\r\nLicense: ISC\r\n\r\n",
         {{"A 1", "License: MIT"}, {"B 2", "License: ISC"}}},
        {"LF line ends", "A 1\nLicense: MIT\n", {{"A 1", "License: MIT"}}},
        {"a licence line stands where a package is expected", "License: stray\r\nA 1\r\nLicense: MIT\r\n",
         {{"A 1", "License: MIT"}}},
        {"the line after a package is its licence, whatever it holds", "A 1\r\nB 2\r\nC 3\r\nLicense: MIT\r\n",
         {{"A 1", "B 2"}, {"C 3", "License: MIT"}}},
        {"a package at the very end has no licence line", "A 1\r\nLicense: MIT\r\n\r\nB 2", {{"A 1", "License: MIT"}}},
        {"nothing but the header", "", {}},
    };
    for (const auto& c : cases) {
        const std::string text = kHeader + c.body;
        std::vector<std::pair<std::string, std::string>> got;
        for (const LicenseEntry& e : parse_license_entries(text)) got.emplace_back(e.package, e.license);
        EXPECT_EQ(got, c.entries) << c.what;
    }
    // The five header lines are never read as entries, whatever they hold.
    EXPECT_TRUE(parse_license_entries("a\nb\nc\nd\ne\n").empty());
    // Half the entries, rounded up: 5 gives 3 on the left and 2 on the right, and a single entry
    // stays on the left.
    EXPECT_EQ(left_column_count(5), 3u);
    EXPECT_EQ(left_column_count(4), 2u);
    EXPECT_EQ(left_column_count(1), 1u);
}

TEST(LicensesList, TheProgramsListFollowsItsFormat) {
    const std::string_view text = kThirdPartyLicensesText;
    ASSERT_TRUE(text.starts_with(kHeader));
    // The last entry must end with its blank line too, or the count of three lines per entry at
    // the end would come out one short.
    ASSERT_TRUE(text.ends_with("\r\n\r\n"));
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    const std::vector<LicenseEntry> entries = parse_license_entries(text);
    ASSERT_GE(entries.size(), 10u);
    for (const LicenseEntry& e : entries) {
        // "License: " is 9 characters long, so a size above 9 means that something follows the
        // prefix.
        EXPECT_TRUE(e.license.starts_with("License: ") && e.license.size() > 9) << e.package;
        // "<name> <version>": the version is the last word and holds a digit.
        const std::string_view version = e.package.substr(e.package.rfind(' ') + 1);
        // With no space in the package, rfind gives npos and npos + 1 wraps to 0, so the whole
        // text is searched for the digit.
        EXPECT_TRUE(std::any_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << e.package;
    }
    // Every entry is one three-line block: nothing was skipped or dropped.
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // The header's 5 lines plus package, licence and blank line for each entry: 10 entries need
    // exactly 35 line ends. A stray line the parser skipped would raise the count without adding
    // an entry.
    EXPECT_EQ(lines, 5 + 3 * entries.size());
}

TEST(LicensesWindow, TwoColumnsWithTheExtraEntryOnTheLeft) {
    FrameHarness h;
    AboutPageState state;
    AboutInfo info = build_about_info("");
    // An odd number of entries shows which column gets the extra one: A 1 and B 2 go left, C 3
    // goes right.
    const std::string text = kHeader + "A 1\r\nLicense: MIT\r\n\r\nB 2\r\nLicense: ISC\r\n\r\nC 3\r\nLicense: BSD\r\n\r\n";
    info.licenses_text = text;
    draw_about(h, state, info);
    state.third_party_licenses_open = true;
    h.frame();
    const DrawnItem* a = h.find("A 1", kLicenses);
    const DrawnItem* b = h.find("B 2", kLicenses);
    const DrawnItem* c = h.find("C 3", kLicenses);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->min.x, b->min.x);
    EXPECT_LT(a->min.y, b->min.y);
    // The right column starts well clear of the left one, and its first entry is level with the
    // first on the left.
    EXPECT_GT(c->min.x, a->min.x + 300.0f);
    EXPECT_EQ(c->min.y, a->min.y);
    // The window has its own opening sentence; the header's begins "This project uses" and is not
    // what comes first here.
    EXPECT_EQ(h.texts_in(kLicenses).front(), "This software uses the following open source packages:");
}

TEST(LicensesWindow, KeepsItsSizeAndScrollsALongList) {
    FrameHarness h;
    AboutPageState state;
    AboutInfo info = build_about_info("");
    std::string text = kHeader;
    // 200 entries make 100 rows in each column, far more than fit in a height of 500, so the list
    // has to scroll.
    for (int i = 0; i < 200; ++i) text += "Package " + std::to_string(i) + "\r\nLicense: MIT\r\n\r\n";
    info.licenses_text = text;
    draw_about(h, state, info);
    state.third_party_licenses_open = true;
    h.frame();
    // Dear ImGui sizes a window from the contents measured in the frame before, so only a second
    // frame would show it growing with the long list.
    h.frame();
    const ImGuiWindow* window = ImGui::FindWindowByName(kLicenses);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Size.x, 900.0f);
    EXPECT_EQ(window->Size.y, 500.0f);
    const DrawnItem* close = h.find("✅ Close", kLicenses);
    ASSERT_TRUE(close);
    EXPECT_LT(close->max.y, window->Pos.y + window->Size.y) << "the Close button stays inside the window";

    ASSERT_TRUE(h.click("✅ Close", kLicenses));
    EXPECT_FALSE(state.third_party_licenses_open);
}

TEST(AboutWindow, ButtonsFollowWhatTheRecordHolds) {
    const struct {
        const char* what;
        bool licenses_text;
        bool privacy;
        bool eula;
        std::vector<std::string> buttons;
    } cases[] = {
        {"everything", true, true, true, {"📋 Third-Party Licenses", "🔒 Privacy Policy", "📜 EULA", "✅ OK"}},
        {"no licences text", false, true, true, {"🔒 Privacy Policy", "📜 EULA", "✅ OK"}},
        {"no privacy address", true, false, true, {"📋 Third-Party Licenses", "📜 EULA", "✅ OK"}},
        {"no addresses", true, false, false, {"📋 Third-Party Licenses", "✅ OK"}},
        {"nothing optional", false, false, false, {"✅ OK"}},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        AboutPageState state;
        // Built with a host so that the privacy and EULA addresses are there to begin with; each
        // case then removes what it is meant to lack.
        AboutInfo info = build_about_info("maker.invalid");
        if (!c.licenses_text) info.licenses_text.reset();
        if (!c.privacy) info.privacy_url.reset();
        if (!c.eula) info.eula_url.reset();
        draw_about(h, state, info);
        state.about_open = true;
        // Asked for in every case, so that only the missing text can keep the licences window from
        // showing.
        state.third_party_licenses_open = true;
        h.frame();
        EXPECT_EQ(buttons_in(h, kAbout), c.buttons) << c.what;
        EXPECT_EQ(h.window_shown(kLicenses), c.licenses_text) << c.what << ": never without a licences text";
    }
}

TEST(AboutWindow, ShowsThePageTopToBottom) {
    FrameHarness h;
    AboutPageState state;
    draw_about(h, state, build_about_info(""));
    state.about_open = true;
    h.frame();
    const std::vector<std::string> texts = h.texts_in(kAbout);
    // Stops the test before the fixed indexes below could read past the end. Images appear in this
    // list under their ids, next to the real texts.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "about_icon");
    EXPECT_EQ(texts[1], "Varno | Tarrow");
    EXPECT_EQ(texts[2], std::string("Version ") + kProgramVersion);
    EXPECT_EQ(texts[3], "Audio Sources to Video Embedding Designer");
    // These are checked for presence only; their order between the top lines and the closing
    // button is left free.
    for (const char* text : {"Key Features:", "• Drag & drop audio channel assignment", "Why Tarrow?", "about_logo"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(texts.back(), "✅ OK");
}

TEST(AboutWindow, NamesakeHeadingFallsBackToTheName) {
    // In the first case the name is longer than the one in the heading, so a heading made from the
    // name would read differently and the match proves the given one wins. The other two have no
    // heading: the name fills in, and an empty name gives way to "this app".
    const struct {
        std::optional<std::string> heading;
        std::string name;
        std::string shown;
    } cases[] = {{"Why Tarrow?", "Varno | Tarrow", "Why Tarrow?"},
                 {std::nullopt, "Tarrow", "Why Tarrow?"},
                 {std::nullopt, "", "Why this app?"}};
    for (const auto& c : cases) {
        FrameHarness h;
        AboutPageState state;
        AboutInfo info = build_about_info("");
        info.namesake_heading = c.heading;
        info.app_name = c.name;
        draw_about(h, state, info);
        state.about_open = true;
        h.frame();
        EXPECT_TRUE(h.drew(c.shown, kAbout)) << c.shown;
    }
}

TEST(AboutWindow, IconAndLogoAreScaledUploadedOnceAndDrawn) {
    FrameHarness h;
    AboutPageState state;
    draw_about(h, state, build_about_info(""));
    state.about_open = true;
    h.frame();
    // A second frame with the window still open would add uploads if the textures were not kept in
    // the state.
    h.frame();
    ASSERT_EQ(h.uploaded_textures().size(), 2u) << "loaded once, kept afterwards";
    // Uploads are listed in loading order, icon first. The sizes here are those after scaling, and
    // the drawn sizes below equal them, so the pictures are not stretched again on screen.
    EXPECT_EQ(h.uploaded_textures()[0].width, 64);
    EXPECT_EQ(h.uploaded_textures()[0].height, 64);
    EXPECT_EQ(h.uploaded_textures()[1].width, 200);
    EXPECT_EQ(h.uploaded_textures()[1].height, 69);
    const DrawnItem* icon = h.find("about_icon", kAbout);
    const DrawnItem* logo = h.find("about_logo", kAbout);
    ASSERT_TRUE(icon && logo);
    EXPECT_EQ(icon->kind, DrawnKind::Image);
    EXPECT_EQ(icon->max.x - icon->min.x, 64.0f);
    EXPECT_EQ(logo->max.x - logo->min.x, 200.0f);
    EXPECT_EQ(logo->max.y - logo->min.y, 69.0f);
}

TEST(AboutWindow, AnImageThatDoesNotDecodeIsLeftOutAndTriedAgain) {
    FrameHarness h;  // installs the fake texture uploader
    AboutPageState state;
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    AboutImages images = about_images();
    images.icon = junk;
    // Loading is called directly, without a frame, so the picture can be swapped between two
    // attempts on the same state. One bad image must not keep the other from loading.
    load_about_textures(state, images);
    EXPECT_FALSE(state.about_icon_texture);
    ASSERT_TRUE(state.about_logo_texture);
    images.icon = embedded::tarrow_happy();
    load_about_textures(state, images);
    ASSERT_TRUE(state.about_icon_texture);
    // One upload from each call: the logo in the first, the icon in the second. The failed decode
    // uploaded nothing.
    EXPECT_EQ(h.uploaded_textures().size(), 2u) << "the logo is not loaded twice";
}

TEST(AboutWindow, ButtonsAndLinksDoWhatTheySay) {
    FrameHarness h;  // its sandbox's xdg-open records what it is asked to open
    AboutPageState state;
    draw_about(h, state, build_about_info("maker.invalid"));
    state.about_open = true;
    h.frame();
    ASSERT_TRUE(h.click("🔒 Privacy Policy", kAbout));
    ASSERT_TRUE(h.click("📜 EULA", kAbout));
    ASSERT_TRUE(h.click("Varno Media Tools, a Quintrel Labs company", kAbout));
    ASSERT_TRUE(h.click("about_logo", kAbout));
    // Listed in the order of the clicks above. The company line and the logo both lead to the
    // site's front page, hence the repeated last entry.
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-open", "https://maker.invalid/privacy"},
        {"xdg-open", "https://maker.invalid/eula"},
        {"xdg-open", "https://maker.invalid/"},
        {"xdg-open", "https://maker.invalid/"},
    };
    EXPECT_EQ(h.sandbox().calls(), expected);
    EXPECT_TRUE(state.about_open) << "a link that fails to open changes nothing";

    ASSERT_TRUE(h.click("📋 Third-Party Licenses", kAbout));
    EXPECT_TRUE(state.third_party_licenses_open);
    ASSERT_TRUE(h.click("✅ Close", kLicenses));
    EXPECT_TRUE(state.about_open) << "closing the licences leaves the About window open";
    ASSERT_TRUE(h.click("✅ OK", kAbout));
    EXPECT_FALSE(state.about_open);
}

TEST(AboutWindow, WithoutAWebSiteHostThereAreNoWebLinks) {
    const AboutInfo info = build_about_info("");
    EXPECT_FALSE(info.website_url);
    EXPECT_FALSE(info.privacy_url);
    EXPECT_FALSE(info.eula_url);
    // The company keeps its place in the list even without a host, so the list's size does not
    // tell whether there is a link to open.
    ASSERT_EQ(info.company_links.size(), 1u);
    EXPECT_EQ(info.company_links[0].second, "");
}

TEST(AboutWindow, OpensFromTheProgramAndIsDrawnByTheFrame) {
    // No windows of the test's own are added here, so what is found comes from the program's own
    // state, opened by the shortcut and drawn in its normal frame.
    FrameHarness h;
    h.press(key::A, testing::kCtrlShift);
    h.frame();
    EXPECT_TRUE(h.window_shown(kAbout));
    EXPECT_TRUE(h.drew(std::string("Version ") + kProgramVersion, kAbout));
}

}  // namespace
}  // namespace tarrow
