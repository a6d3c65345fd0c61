// The status line and the menu bar, read from what a frame drew.
#include <gtest/gtest.h>

#include <cmath>

#include "app/version.h"
#include "shell/frame_harness.h"
#include "shell/menu_bar.h"
#include "shell/shell_actions.h"
#include "shell/status_bar.h"
#include "ui/icons.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// Alpha is left out of the comparison. The tolerance of 1e-3 absorbs float rounding but is smaller
// than one step of an 8-bit channel (1/255, about 0.0039), so two neighbouring colour values still
// count as different.
bool same_color(const ImVec4& a, const ImVec4& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

TEST(StatusLine, LeftItems) {
    FrameHarness h;
    h.app.config_header.name = "New Configuration";
    h.app.config_header.author = "Ana";
    // The message is stamped with the harness's own time, the same source the other tests here
    // use, so the test does not depend on the real clock.
    set_status_message(h.app, "Opened HTML report", h.now);
    h.frame();
    const std::vector<std::string> texts = h.texts_in("##bottom_panel");
    // The indexing below needs at least three entries, and the status message makes a fourth. A
    // short list must stop the test here instead of being read past its end.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], std::string("Varno | Tarrow v") + kProgramVersion);
    EXPECT_EQ(texts[1], "Configuration: New Configuration");
    EXPECT_EQ(texts[2], "Author: Ana");
    // The message is looked up by its text because its colour is needed, which the plain list of
    // texts does not carry. The icon is part of the drawn text, with one space after it.
    const DrawnItem* message = h.find(icon_to_string(icon::info) + " Opened HTML report");
    ASSERT_TRUE(message);
    EXPECT_TRUE(same_color(message->color, rgb(0x3498DB)));
}

TEST(StatusLine, RightItemsFromTheRightEdge) {
    FrameHarness h;
    h.app.current_file = "/projects/studio-a.trwc";
    h.frame();
    // Here the icon and the word are joined without a space, unlike the unsaved state, whose text
    // has one. The lookup has to spell the caption exactly as it is drawn.
    const DrawnItem* saved = h.find(icon_to_string(icon::check_circle) + "Saved");
    const DrawnItem* file = h.find("File: studio-a.trwc");
    ASSERT_TRUE(saved && file);
    EXPECT_GT(saved->min.x, file->max.x) << "save state is the rightmost item";
    // The item is aligned to the inner edge of a frame 1600 pixels wide. With a padding of 8, for
    // example, it would have to end between 1590 and 1594.
    EXPECT_NEAR(saved->max.x, 1600.0f - ImGui::GetStyle().WindowPadding.x, 2.0f);
}

TEST(StatusLine, LongTextsAreShownShortenedAndTheRightEndStays) {
    // At 400 characters this text fills more than its share of the row, so an item that holds it
    // has to be shortened.
    const std::string long_text(400, 'x');
    struct Case {
        const char* what;
        std::string name, author, message, file;
    };
    // The first five cases overfill one item at a time, so a failure names the item whose
    // shortening broke; the last overfills them together. The second case uses wide letters and
    // ends in two-byte characters, so neither a fixed number of characters nor one byte per
    // character is a good measure of width. An empty message stands for a row without a status
    // message.
    const Case cases[] = {
        {"name", "Studio " + long_text, "Ana", "", "studio.trwc"},
        {"name of wide characters", std::string(200, '\x57') + "\u00C5\u00C5\u00C5", "Ana", "", "studio.trwc"},
        {"author", "Studio A", long_text, "", "studio.trwc"},
        {"status message", "Studio A", "Ana", long_text, "studio.trwc"},
        {"file name", "Studio A", "Ana", "", long_text + ".trwc"},
        {"all of them", long_text, long_text, long_text, long_text},
    };
    for (const Case& c : cases) {
        FrameHarness h;
        h.app.config_header.name = c.name;
        h.app.config_header.author = c.author;
        if (!c.message.empty()) set_status_message(h.app, c.message, h.now);
        h.app.current_file = "/projects/" + c.file;
        // The unsaved state has the longer caption, so this is the tighter test of whether the
        // right end keeps its place.
        h.app.modified = true;
        h.frame();
        const std::vector<DrawnItem>& row = h.drawn();
        std::vector<const DrawnItem*> items;
        // The pointers lead into the harness's list of drawn items, so no further frame may be
        // drawn while they are in use.
        for (const DrawnItem& item : row)
            if (item.window == "##bottom_panel") items.push_back(&item);
        // Six is the count without a status message; with one the row has seven. That is why the
        // checks below count name and author from the left but file, routing summary and save
        // state from the right: the message in between shifts neither side.
        ASSERT_GE(items.size(), 6u) << c.what << ": version, name, author, file, routing summary, save state";
        const float right_end = 1600.0f - ImGui::GetStyle().WindowPadding.x;
        EXPECT_EQ(items.back()->text, icon_to_string(icon::warning) + " Unsaved changes") << c.what;
        EXPECT_NEAR(items.back()->max.x, right_end, 2.0f) << c.what;
        // This relies on the items being listed from left to right. The comparison is strict, so
        // two items that merely touch fail as well.
        for (size_t k = 1; k < items.size(); ++k)
            EXPECT_GT(items[k]->min.x, items[k - 1]->max.x) << c.what << ": " << items[k]->text << " overlaps";
        // From the right: save state, routing summary, file.
        EXPECT_EQ(items[items.size() - 2]->text, icon_to_string(icon::check_circle) + " No Routing Issues!") << c.what;
        const DrawnItem* file = items[items.size() - 3];
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // test for a prefix.
        EXPECT_EQ(file->text.rfind("File: ", 0), 0u) << c.what;
        EXPECT_EQ(h.app.config_header.name, c.name) << "only the display is shortened";

        // A text that fits is shown whole; one that does not ends in an ellipsis.
        const std::pair<std::string, std::string> shown[] = {
            {"Configuration: " + c.name, items[1]->text},
            {"Author: " + c.author, items[2]->text},
            {"File: " + c.file, file->text},
        };
        // The limit of 100 bytes lies well between the two kinds of text: "Configuration: Studio
        // A" has 23 bytes and must be whole, while a long name gives 415 and must be cut. The
        // ellipsis takes three bytes in UTF-8; without them the rest must be an unchanged
        // beginning of the full text. Testing the ending first also keeps size() - 3 from wrapping
        // around on a very short text. The status message is not in this list; for it the row is
        // checked for position and overlap.
        for (const auto& [full, drawn] : shown) {
            if (full.size() < 100)
                EXPECT_EQ(drawn, full) << c.what;
            else
                EXPECT_TRUE(drawn.size() < full.size() && drawn.ends_with("\u2026") &&
                            full.starts_with(drawn.substr(0, drawn.size() - 3)))
                    << c.what << ": " << drawn;
        }
    }
}

TEST(StatusLine, SaveStateColoursFollowTheLook) {
    struct Case {
        bool dark;
        bool modified;
        std::string text;
        uint32_t color;
    };
    // Both states appear in both looks, because the light look needs darker shades of the same
    // green and orange to be readable on its background.
    const Case cases[] = {
        {true, false, icon_to_string(icon::check_circle) + "Saved", 0x50C878},
        {false, false, icon_to_string(icon::check_circle) + "Saved", 0x007800},
        {true, true, icon_to_string(icon::warning) + " Unsaved changes", 0xFFAA00},
        {false, true, icon_to_string(icon::warning) + " Unsaved changes", 0xB45A00},
    };
    for (const Case& c : cases) {
        FrameHarness h;
        // These calls write to the style of the current ImGui context, so they come after the
        // harness is built and before the frame that reads the style.
        if (c.dark)
            ImGui::StyleColorsDark();
        else
            ImGui::StyleColorsLight();
        h.app.modified = c.modified;
        h.frame();
        const DrawnItem* item = h.find(c.text);
        ASSERT_TRUE(item) << c.text;
        EXPECT_TRUE(same_color(item->color, rgb(c.color))) << c.text << (c.dark ? " dark" : " light");
    }
}

// The text functions are called directly on a default App, without a harness or a frame. The later
// checks reuse the same App and change just the path.
TEST(StatusLine, ItemTexts) {
    App app;
    EXPECT_EQ(configuration_item_text(app), "No configuration loaded");
    EXPECT_EQ(author_item_text(app), "Author: (not set)");
    EXPECT_EQ(file_item_text(app), "New file");
    // For this path std::filesystem reports an empty filename, so the function has to step back
    // over the separator to reach "projects".
    app.current_file = "/projects/";
    EXPECT_EQ(file_item_text(app), "File: projects") << "a trailing separator does not count";
    app.current_file = "/projects/..";
    EXPECT_EQ(file_item_text(app), std::nullopt) << "no final name, no item";
    // A lone 0xE9 byte is not valid UTF-8. It becomes the three bytes EF BF BD, the replacement
    // character U+FFFD, and the text around it is kept.
    app.current_file = std::filesystem::path("/projects/caf\xE9.trwc");
    EXPECT_EQ(file_item_text(app), "File: caf\xEF\xBF\xBD.trwc") << "bytes that are not text are replaced";
}

TEST(CentralPanel, ViewSwitchButton) {
    FrameHarness h;
    h.frame();
    // The caption names the view that the button leads to, not the one on show, so it changes with
    // each click. The second click finds the new caption without a frame call in between, so click
    // itself has to bring the drawn items up to date.
    ASSERT_TRUE(h.click(icon_to_string(icon::dialpad) + " Matrix View"));
    EXPECT_TRUE(h.app.matrix_view_enabled);
    ASSERT_TRUE(h.click(icon_to_string(icon::route) + " Allocation View"));
    EXPECT_FALSE(h.app.matrix_view_enabled);
}

TEST(RecentFiles, Captions) {
    const std::optional<std::filesystem::path> current = std::filesystem::path("/p/a.trwc");
    struct Case {
        std::filesystem::path entry;
        size_t position;
        const char* expected;
    };
    // A caption depends on the entry, its position and the open file. The mark needs both position
    // 0 and a path equal to the current one. Entries with no usable final name, or with a name
    // that is not text, fall back to "Unknown". In ImGui labels "##" hides what follows it, yet
    // the caption keeps it, so the name must be drawn in a way that shows it whole.
    const Case cases[] = {
        {"/p/a.trwc", 0, "✅ a.trwc"},
        {"/p//a.trwc", 0, "✅ a.trwc"},  // compared as paths, not as text
        {"/p/a.trwc", 1, "a.trwc"},      // only the first entry is marked
        {"/p/b.trwc", 0, "b.trwc"},
        {"/p/\xFF\xFE.trwc", 1, "Unknown"},
        {"/", 1, "Unknown"},
        {"/p/b/", 1, "b"},  // trailing separators and "." do not count
        {"/p/b/.", 1, "b"},
        {"/p/b/..", 1, "Unknown"},
        {"/p/Studio ##A.trwc", 1, "Studio ##A.trwc"},
    };
    for (const Case& c : cases) EXPECT_EQ(recent_file_caption(c.entry, c.position, current), c.expected) << c.entry;
    // With no file open there is nothing to compare with, so even the first entry stays unmarked.
    EXPECT_EQ(recent_file_caption("/p/a.trwc", 0, std::nullopt), "a.trwc");
}

TEST(RecentFiles, MissingFileIsDroppedAndTheConfigurationKept) {
    FrameHarness h;
    const std::filesystem::path gone = h.sandbox().root() / "gone.trwc";
    const std::filesystem::path kept = h.sandbox().root() / "kept.trwc";
    // The missing path is listed twice, and one click must remove both entries. The test creates
    // neither file, and "kept" still survives: just the path that was picked is dropped, the rest
    // of the list is not checked.
    h.app.recent_files = {gone, kept, gone};
    h.app.config_header.name = "Studio A";
    h.app.modified = true;
    h.frame();
    ASSERT_TRUE(h.click("File"));
    ASSERT_TRUE(h.click("Recent Files"));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(h.click("gone.trwc"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "File no longer exists: " + gone.string() + "\n");
    EXPECT_EQ(h.app.recent_files, std::vector<std::filesystem::path>{kept});
    EXPECT_EQ(h.app.config_header.name, "Studio A");
    EXPECT_TRUE(h.app.modified);
}

TEST(RecentFiles, EmptyListShowsOnlyItsLabel) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click("File"));
    ASSERT_TRUE(h.click("Recent Files"));
    EXPECT_TRUE(h.drew("No recent files"));
    EXPECT_FALSE(h.drew("Clear Recent Files"));
}

TEST(RecentFiles, ClearStartsAFreshConfigurationWithoutAsking) {
    FrameHarness h;
    h.app.recent_files = {"/p/a.trwc", "/p/b.trwc"};
    h.app.current_file = "/p/a.trwc";
    h.app.config_header.name = "Studio A";
    // The fresh configuration takes its author from this setting, which is how "Ana" gets into the
    // header below although the header's author was never set.
    h.app.default_author = "Ana";
    h.app.madi_channels.resize(4);
    h.app.sdi_channels.resize(2);
    // Unsaved changes would be the reason to ask first. With the flag set, one click that empties
    // everything proves that no question comes in between.
    h.app.modified = true;
    h.app.routing_check_issues = {"issue"};
    h.frame();
    ASSERT_TRUE(h.click("File"));
    ASSERT_TRUE(h.click("Recent Files"));
    EXPECT_TRUE(h.drew("✅ a.trwc"));
    EXPECT_TRUE(h.drew("b.trwc"));
    ASSERT_TRUE(h.click("Clear Recent Files"));
    EXPECT_TRUE(h.app.recent_files.empty());
    EXPECT_FALSE(h.app.current_file);
    EXPECT_EQ(h.app.config_header.name, "New Configuration");
    EXPECT_EQ(h.app.config_header.author, "Ana");
    EXPECT_TRUE(h.app.madi_channels.empty() && h.app.sdi_channels.empty());
    EXPECT_FALSE(h.app.modified);
    // The results of the last routing check are not part of the configuration and outlive the
    // reset.
    EXPECT_EQ(h.app.routing_check_issues.size(), 1u);
    // The click changed the state; another frame is drawn so that the status line is read after
    // the change.
    h.frame();
    EXPECT_TRUE(h.drew("New file"));
}

TEST(MenuBar, ItemsShowTheirShortcutTexts) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click("File"));
    const std::pair<const char*, const char*> file_items[] = {
        {"New Configuration", "Ctrl+N"},   {"Load Configuration", "Ctrl+O"}, {"Save Configuration", "Ctrl+S"},
        {"Save As...", "Ctrl+Shift+S"},    {"Rename Configuration", "Ctrl+R"}, {"Edit Author", ""},
        {"Export to JSON", "Ctrl+J"},      {"Export to CSV", "Ctrl+Shift+C"}, {"Export to Excel", "Ctrl+Shift+E"},
        {"Export to PDF", "Ctrl+Shift+P"}, {"Export report (HTML)", "Ctrl+Shift+H"}, {"Quit", "Ctrl+Q"},
    };
    // The File menu stays open after the click, so its items can be looked up in the last frame
    // without clicking them. The shortcut is recorded apart from the caption, and an empty one
    // means that the item shows none.
    for (const auto& [caption, shortcut] : file_items) {
        const DrawnItem* item = h.find(caption);
        ASSERT_TRUE(item) << caption;
        EXPECT_EQ(item->shortcut, shortcut) << caption;
    }
    EXPECT_TRUE(h.drew("Configuration: New Configuration")) << "name at the right end of the bar";
}

TEST(MenuBar, ThemeItemCaptionAndSwitch) {
    FrameHarness h;
    h.app.theme_mode = ThemeMode::System;
    h.frame();
    // The caption names the mode the click switches to. Starting from System the item offers Dark
    // here, and once Dark is set the reopened menu offers Light.
    ASSERT_TRUE(h.click_menu("View", "🌙 Dark Mode"));
    EXPECT_EQ(h.app.theme_mode, ThemeMode::Dark);
    ASSERT_TRUE(h.click("View"));
    const DrawnItem* item = h.find("☀ Light Mode");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut, "Ctrl+Shift+T");
}

TEST(MenuBar, HelpAndQuit) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click_menu("Help", "Check for Updates..."));
    EXPECT_TRUE(h.app.update_window_open);
    ASSERT_TRUE(h.click_menu("Help", "About"));
    EXPECT_TRUE(h.app.about_state.about_open);
    // The flag is set just before Quit, which then has to open the question about unsaved changes
    // and leave the window open.
    h.app.modified = true;
    ASSERT_TRUE(h.click_menu("File", "Quit"));
    EXPECT_TRUE(h.app.unsaved_changes_open);
    EXPECT_FALSE(h.window_closed());
}

}  // namespace
}  // namespace tarrow
