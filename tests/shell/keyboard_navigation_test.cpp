// The keyboard without the pointer: the arrows move the focus, Space and
// Enter act on the focused widget as a click does, Alt reaches the menu bar,
// a dialog's text field takes what is typed right after it opens, and the
// program's own keys (shortcuts, Escape, the keys of text fields) keep what
// they did.
#include "shell/keyboard_navigation.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/video.h"
#include "shell/frame_fixtures.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::Mods;

using ItemTest = std::function<bool(const DrawnItem&)>;

ItemTest caption_is(std::string_view text) {
    return [text = std::string(text)](const DrawnItem& item) { return item.text == text; };
}

ItemTest kind_in(DrawnKind kind, std::string_view window) {
    return [kind, window = std::string(window)](const DrawnItem& item) {
        return item.kind == kind && item.window.find(window) != std::string::npos;
    };
}

// Presses the key until the focused widget passes the test (at most
// `limit` times); true when it does.
bool press_until(FrameHarness& h, int key, const ItemTest& target, Mods mods = {}, int limit = 30) {
    for (int k = 0; k < limit; ++k) {
        const DrawnItem* focused = h.focused();
        if (focused && target(*focused)) return true;
        h.press(key, mods);
        h.frame();  // the focus moves in the frame after the key
    }
    const DrawnItem* focused = h.focused();
    return focused && target(*focused);
}

void press_all(FrameHarness& h, std::initializer_list<int> keys) {
    for (int k : keys) {
        h.press(k);
        h.frame();
    }
}

// From the editor's first button, into the video column's scroll area: a
// region is entered with Space, as the toolkit does it.
void into_video_column(FrameHarness& h) {
    press_all(h, {key::Down,     // shows the focus on the view switch
                  key::Down,     // the editor's region
                  key::Space,    // into it
                  key::Right,    // the video column
                  key::Space,    // into it
                  key::Space});  // into its scroll area
}

constexpr std::string_view kVideo = "video_column_scroll";

struct ActivationCase {
    const char* name;
    std::function<void(App&)> setup;
    // Moves the focus onto the widget with the keyboard alone.
    std::function<bool(FrameHarness&)> reach;
    int activate;
    std::function<bool(const App&)> acted;
};

TEST(KeyboardActivation, FocusedWidgetsActOnSpaceAndEnterAsOnAClick) {
    const std::vector<ActivationCase> cases = {
        {"a window's button, with Enter",
         [](App& app) { app.routing_check_open = true; },
         [](FrameHarness& h) { return press_until(h, key::Left, caption_is("Close")); },
         key::Enter,
         [](const App& app) { return !app.routing_check_open; }},
        {"a slot square, with Space",
         [](App& app) { app.sdi_channels = {new_sdi_channel(1, 4)}; },
         [](FrameHarness& h) {
             into_video_column(h);
             return press_until(h, key::Down, [](const DrawnItem& item) {
                 return kind_in(DrawnKind::Button, kVideo)(item) && item.fill.w > 0;  // a square is filled
             });
         },
         key::Space,
         [](const App& app) {  // the focused square's empty slot is muted, as by a click
             const std::vector<SdiAssignment>& slots = app.sdi_channels[0].assignments;
             return std::count_if(slots.begin(), slots.end(), [](const SdiAssignment& s) { return s.muted; }) == 1 &&
                    app.modified;
         }},
        {"a check box, with Space",
         [](App& app) { app.sdi_channels = {new_sdi_channel(1, 4)}; },
         [](FrameHarness& h) {
             into_video_column(h);
             return press_until(h, key::Down, caption_is("SDI")) &&
                    press_until(h, key::Right, kind_in(DrawnKind::CheckBox, kVideo));
         },
         key::Space,
         [](const App& app) { return !app.sdi_channels[0].enabled; }},
        {"a menu item, with Space",
         [](App&) {},
         [](FrameHarness& h) {
             press_all(h, {key::LeftAlt});  // to the menu bar, on "File"
             return press_until(h, key::Right, caption_is("Tools")) &&
                    press_until(h, key::Down, caption_is("Routing Check"));
         },
         key::Space,
         [](const App& app) { return app.routing_check_open; }},
        {"a text of the status line, with Enter",
         [](App& app) { app.config_header.author = "Ana"; },
         [](FrameHarness& h) { return press_until(h, key::Tab, caption_is("Author: Ana"), testing::kCtrl); },
         key::Enter,
         [](const App& app) { return app.edit_author_open && app.author_input == "Ana"; }},
        {"a matrix cell, with Space",
         [](App& app) {
             app.madi_channels = {MadiChannel{.major = 1, .minor = 1, .side = "L"}};
             app.sdi_channels = {new_sdi_channel(1, 2)};
             app.matrix_view_enabled = true;
         },
         [](FrameHarness& h) {
             press_all(h, {key::Down, key::Down, key::Space});  // into the matrix's body
             const ImGuiContext& g = *GImGui;
             return g.NavWindow && std::string_view(g.NavWindow->Name).find("matrix_body") != std::string_view::npos &&
                    g.NavId != 0;
         },
         key::Space,
         [](const App& app) { return app.sdi_channels[0].assignments[0].assigned.has_value() && app.modified; }},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHarness h;
        c.setup(h.app);
        h.frame();
        h.frame();
        EXPECT_TRUE(c.reach(h)) << "focus: " << (h.focused() ? h.focused()->text : "none");
        EXPECT_FALSE(c.acted(h.app)) << "moving the focus does not act";
        h.press(c.activate);
        h.frame();
        EXPECT_TRUE(c.acted(h.app));
    }
}

// What the keys of a text field do there, with the navigation on: the same
// as without it (Up and Down, which did nothing in a one-line field, now
// leave it for the widget above or below).
TEST(TextFieldKeys, ArrowsEnterAndEscapeInAFieldKeepWhatTheyDid) {
    FrameHarness h;
    h.app.config_header.author = "Ana";
    h.frame();
    ASSERT_TRUE(h.click("Author: Ana"));
    h.frame();
    const auto field = [&] { return h.find_field("Enter author name:", "Edit Author"); };
    ASSERT_TRUE(field());
    h.click_at(testing::centre(*field()));  // the cursor goes where the field is clicked
    h.press(key::End);
    h.type_text("s");
    h.run_input();
    press_all(h, {key::Left, key::Left});
    h.type_text("x");
    h.run_input();
    h.press(key::Home);
    h.type_text("<");
    h.run_input();
    h.press(key::Right);
    h.type_text(">");
    h.run_input();
    h.frame();
    EXPECT_EQ(h.app.author_input, "<A>nxas");

    // Escape does not close Edit Author, nor end the typing.
    h.press(key::Escape);
    h.type_text("!");
    h.run_input();
    h.frame();
    EXPECT_TRUE(h.app.edit_author_open);
    EXPECT_EQ(h.app.author_input, "<A>!nxas");

    // Enter ends the typing; it presses no button of the dialog.
    h.press(key::Enter);
    h.type_text("?");
    h.run_input();
    h.frame();
    EXPECT_EQ(h.app.author_input, "<A>!nxas");
    EXPECT_TRUE(h.app.edit_author_open);
    EXPECT_EQ(h.app.config_header.author, "Ana");

    // In New Configuration, Escape closes the dialog and keeps what was typed.
    h.press(key::N, testing::kCtrl);
    h.type_text("Studio");
    h.run_input();
    h.press(key::Escape);
    h.frame();
    EXPECT_FALSE(h.app.new_configuration_open);
    EXPECT_EQ(h.app.name_input, "Studio");
    EXPECT_TRUE(h.app.edit_author_open);
}

// A press of Escape that closes a window of the program does only that,
// for as long as it is held: an open menu stays open. With none of those
// windows open, Escape leaves the menu.
TEST(EscapeWithNavigation, ClosesTheProgramsWindowsFirstThenTheMenu) {
    FrameHarness h;
    h.frame();
    h.press(key::A, testing::kCtrlShift);
    h.press(key::R, testing::kCtrlShift);
    ASSERT_TRUE(h.app.about_state.about_open);
    ASSERT_TRUE(h.app.routing_check_open);
    ASSERT_TRUE(h.click("File"));
    h.frame();
    ASSERT_TRUE(h.drew("Load Configuration"));

    h.press(key::Escape);
    h.frame();
    EXPECT_FALSE(h.app.routing_check_open);
    EXPECT_TRUE(h.app.about_state.about_open) << "one window per press";
    EXPECT_TRUE(h.drew("Load Configuration")) << "the menu stays open";

    // Held until it repeats: the repeat closes About, and the held key
    // stays the program's when no window of its own is left.
    h.key_down(key::Escape);
    for (int k = 0; k < 60; ++k) h.frame();
    h.release_all_keys();
    h.run_input();
    h.frame();
    EXPECT_FALSE(h.app.about_state.about_open);
    EXPECT_TRUE(h.drew("Load Configuration"));

    h.press(key::Escape);
    h.frame();
    EXPECT_FALSE(h.drew("Load Configuration")) << "a press with none of the windows open leaves the menu";
}

// The shortcuts read their keys before the navigation acts on anything and
// the navigation uses none of their keys: they work whatever it is doing.
TEST(ShortcutsWithNavigation, WorkWhateverTheNavigationIsDoing) {
    struct Case {
        const char* name;
        std::function<void(FrameHarness&)> enter;
        std::function<bool(FrameHarness&)> check;  // the state is in force
    };
    const auto window_switcher_up = [](FrameHarness&) { return GImGui->NavWindowingTarget != nullptr; };
    const std::vector<Case> cases = {
        {"the focus shown on a button",
         [](FrameHarness& h) { press_all(h, {key::Down}); },
         [](FrameHarness& h) { return h.focused() != nullptr; }},
        {"the menu bar reached with Alt",
         [](FrameHarness& h) { press_all(h, {key::LeftAlt}); },
         [](FrameHarness&) { return GImGui->NavLayer == ImGuiNavLayer_Menu; }},
        {"a menu opened from the keyboard",
         [](FrameHarness& h) { press_all(h, {key::LeftAlt, key::Down}); },
         [](FrameHarness& h) { return h.drew("Load Configuration"); }},
        {"a dialog's field taking the typing",
         [](FrameHarness& h) { h.press(key::R, testing::kCtrl); },
         [](FrameHarness& h) { return h.app.rename_open && GImGui->ActiveId != 0; }},
        {"the window switcher held open with Ctrl",
         [](FrameHarness& h) {
             h.key_event(key::LeftControl, true);
             h.key_event(key::Tab, true);
             h.key_event(key::Tab, false);
             h.run_input();
             h.frame();
         },
         window_switcher_up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHarness h;
        h.frame();
        h.frame();
        c.enter(h);
        ASSERT_TRUE(c.check(h));
        // Ctrl may still be held from entering: a stroke of Shift+M and of
        // Shift+A with Ctrl down.
        for (int letter : {key::M, key::A}) {
            h.key_event(key::LeftControl, true);
            h.key_event(key::LeftShift, true);
            h.key_event(letter, true);
            h.key_event(letter, false);
            h.key_event(key::LeftShift, false);
        }
        h.run_input();
        h.frame();
        EXPECT_TRUE(h.app.matrix_view_enabled);
        EXPECT_TRUE(h.app.about_state.about_open);
        h.key_event(key::LeftControl, false);
        h.run_input();
    }
}

// A dialog with a text field takes what is typed right after it opens, in
// place of the field's text (which is selected), the first time it opens
// as on later ones.
TEST(DialogFields, TakeTheTypingRightAfterTheDialogOpens) {
    struct Case {
        const char* name;
        std::function<void(FrameHarness&)> open;
        std::string_view window;
        std::string_view field;  // the field's id
    };
    const std::vector<Case> cases = {
        {"New Configuration (Ctrl+N)", [](FrameHarness& h) { h.press(key::N, testing::kCtrl); }, "New Configuration",
         "input"},
        {"New Configuration, opened again",
         [](FrameHarness& h) {
             h.press(key::N, testing::kCtrl);
             h.press(key::Escape);
             h.frame();
             h.press(key::N, testing::kCtrl);
         },
         "New Configuration", "input"},
        {"Rename Configuration (Ctrl+R)", [](FrameHarness& h) { h.press(key::R, testing::kCtrl); },
         "Rename Configuration", "input"},
        {"Edit Author (the status line)", [](FrameHarness& h) { ASSERT_TRUE(h.click("Author: Ana")); },
         "Edit Author", "input"},
        {"Change Group Number",
         [](FrameHarness& h) {
             h.app.group_number_request = GroupNumberRequest{"MADI", 1, "1"};
             h.frame();
         },
         "Change Group Number", "group_number"},
        {"Rename Embedded Group",
         [](FrameHarness& h) {
             h.app.source_view = 5;
             h.frame();
             ASSERT_TRUE(testing::click_in_section(h, "Embedded 'Cams' (#2 (1 channels)", icon_to_string(icon::edit)));
         },
         "Rename Embedded Group", "group_name"},
        {"Add Video Source Group",
         [](FrameHarness& h) {
             h.app.add_group_open = true;
             h.frame();
         },
         "Add Video Source Group", "new_group_name"},
        {"Buzz Out completion",
         [](FrameHarness& h) {
             h.app.buzz_complete_open = true;
             h.app.buzz_completed_by_input = "Earlier";
             h.frame();
         },
         "Buzz Out Test Complete!", "completed_by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHarness h;
        h.app.config_header.name = "Studio A";
        h.app.config_header.author = "Ana";
        h.app.madi_channels = {MadiChannel{.major = 1, .minor = 1, .side = "L"}};
        h.app.embedded_channels = {{.group = 2, .index = 1, .group_size = 1, .group_name = "Cams"}};
        h.frame();
        c.open(h);
        h.type_text("Zé 7");
        h.run_input();
        h.frame();
        const DrawnItem* field = h.find_field(c.field, c.window);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->value, "Zé 7");
    }
}

// The whole road with every key in before a frame runs, as a quick hand or
// a script sends them: Ctrl+N, the name, Down to "Create", Space.
TEST(DialogFields, ANewConfigurationFromTheKeyboardAlone) {
    FrameHarness h;
    h.app.madi_channels = {MadiChannel{.major = 1, .minor = 1, .side = "L"}};
    h.frame();
    h.queue_stroke(key::N, testing::kCtrl);
    h.type_text("Studio B");
    h.queue_stroke(key::Down);
    h.queue_stroke(key::Space);
    h.run_input();
    h.frame();
    EXPECT_FALSE(h.app.new_configuration_open);
    EXPECT_EQ(h.app.config_header.name, "Studio B");
    EXPECT_TRUE(h.app.madi_channels.empty());
    EXPECT_TRUE(h.app.modified);
}

}  // namespace
}  // namespace tarrow
