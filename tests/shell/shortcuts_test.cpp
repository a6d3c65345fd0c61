// The shortcut table, how key combinations match it, and what the keys do in
// a real frame.
#include "shell/shortcuts.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/frame_harness.h"
#include "shell/input_queue.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::Mods;

// The order matters beyond this list: another test below takes Ctrl+Shift+M by its index, 14, so
// an entry added or moved before it changes that test too.
TEST(ShortcutTable, TextsInTableOrder) {
    std::vector<std::string> texts;
    for (const Shortcut& s : build_shortcuts()) texts.push_back(shortcut_text(s));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+R", "Ctrl+J", "Ctrl+Shift+C",
                         "Ctrl+Shift+E", "Ctrl+Shift+P", "Ctrl+Shift+H", "Ctrl+Q", "Ctrl+Shift+R", "Ctrl+Shift+B",
                         "Ctrl+Shift+A", "Ctrl+Shift+M", "Ctrl+Shift+T"}));
}

// Which actions a key combination runs in one frame, matched as the frame does.
std::vector<ShortcutAction> actions_for(FrameHarness& h, int key, Mods mods) {
    // The press is queued before the frame starts, since ImGui takes queued input into its key
    // state at the start of a frame.
    h.key_down(key, mods);
    h.start_frame();
    ImGuiIO& io = ImGui::GetIO();
    const ShortcutTable table = build_shortcuts();
    KeyConsumer consumer;
    std::vector<ShortcutAction> actions;
    // The loop goes on after a match, so a combination that ran two actions would return both.
    // Ctrl+Shift+S must give {SaveAs}, not {Save, SaveAs}.
    for (const Shortcut& s : table)
        if (consume_shortcut(io, table, s, consumer)) actions.push_back(s.action);
    consumer.restore(io);
    ImGui::EndFrame();
    // The harness is shared by all the cases, so a key left down here would count as held in the
    // next one, and its press would not be a new one.
    h.release_all_keys();
    h.start_frame();  // let the key go before the next case
    ImGui::EndFrame();
    return actions;
}

TEST(ShortcutMatching, CombinationsRunExactlyTheirAction) {
    using A = ShortcutAction;
    struct Case {
        const char* name;
        int key;
        Mods mods;
        std::vector<A> expected;
    };
    // The rows fix how extra modifiers count. A combination with an entry of its own runs only
    // that one: Ctrl+Shift+R is the routing check, not Rename. Without such an entry the extra
    // Shift or Alt is ignored: Ctrl+Shift+O falls back to Ctrl+O. A modifier that the entry lists
    // can't be left out, so Ctrl+M runs nothing.
    const std::vector<Case> cases = {
        {"Ctrl+S saves", key::S, {.ctrl = true}, {A::Save}},
        {"Ctrl+Shift+S is only Save As", key::S, {.ctrl = true, .shift = true}, {A::SaveAs}},
        {"Ctrl+R renames", key::R, {.ctrl = true}, {A::Rename}},
        {"Ctrl+Shift+R is only the routing check", key::R, {.ctrl = true, .shift = true}, {A::RoutingCheck}},
        {"Ctrl+Shift+O opens like Ctrl+O", key::O, {.ctrl = true, .shift = true}, {A::OpenConfiguration}},
        {"Ctrl+Alt+N opens New", key::N, {.ctrl = true, .alt = true}, {A::NewConfiguration}},
        {"Ctrl+Shift+Alt+Q quits", key::Q, {.ctrl = true, .shift = true, .alt = true}, {A::Quit}},
        {"Ctrl+Alt+S still saves", key::S, {.ctrl = true, .alt = true}, {A::Save}},
        {"Shift is required where listed", key::M, {.ctrl = true}, {}},
        {"Ctrl is required", key::N, {}, {}},
        {"Shift without Ctrl does nothing", key::S, {.shift = true}, {}},
        {"Ctrl+Shift+T", key::T, {.ctrl = true, .shift = true}, {A::ToggleTheme}},
    };
    FrameHarness h;
    for (const Case& c : cases) EXPECT_EQ(actions_for(h, c.key, c.mods), c.expected) << c.name;
}

TEST(ShortcutMatching, ConsumedKeyIsGoneForTheRestOfTheFrameButRepeatsLater) {
    FrameHarness h;
    ImGuiIO& io = ImGui::GetIO();
    const ShortcutTable table = build_shortcuts();
    // Taken by position; the assertion on its action stops the test here if the table's order
    // changes, before the wrong key is tried.
    const Shortcut& matrix = table[14];
    ASSERT_EQ(matrix.action, ShortcutAction::ToggleMatrixView);

    h.key_down(key::M, testing::kCtrlShift);
    h.start_frame();
    KeyConsumer consumer;
    EXPECT_TRUE(consume_shortcut(io, table, matrix, consumer));
    EXPECT_FALSE(ImGui::IsKeyPressed(key::M)) << "widgets later in the frame must not see the press";
    EXPECT_FALSE(ImGui::IsKeyDown(key::M));
    EXPECT_FALSE(consume_shortcut(io, table, matrix, consumer)) << "tested once per frame";
    consumer.restore(io);
    ImGui::EndFrame();

    // Held on: no press until the key repeats, then presses again.
    int presses = 0;
    // The bounds are loose on purpose. At ImGui's default repeat timing, a delay of about a
    // quarter second and then a press each 0.05 s, one second gives about 15 presses. A press
    // counted on every frame would give 60, and a key that never repeats at most one.
    for (int i = 0; i < 60; ++i) {  // one second at 60 frames per second
        h.start_frame();
        KeyConsumer c;
        if (consume_shortcut(io, table, matrix, c)) ++presses;
        c.restore(io);
        ImGui::EndFrame();
    }
    EXPECT_GT(presses, 5) << "key repeats count as presses";
    EXPECT_LT(presses, 30);
}

TEST(ShortcutsInFrames, KeysRunTheirActions) {
    FrameHarness h;
    h.frame();
    h.app.config_header.name = "Studio A";

    h.press(key::N, testing::kCtrl);
    EXPECT_TRUE(h.app.new_configuration_open);
    EXPECT_EQ(h.app.name_input, "New Configuration");

    // The New dialog is still open here, and both dialogs share name_input: Ctrl+R must replace
    // "New Configuration" with the current name.
    h.press(key::R, testing::kCtrl);
    EXPECT_TRUE(h.app.rename_open);
    EXPECT_EQ(h.app.name_input, "Studio A");

    h.press(key::M, testing::kCtrlShift);
    EXPECT_TRUE(h.app.matrix_view_enabled);
    h.frame();
    EXPECT_TRUE(h.app.matrix_view_enabled) << "a press toggles once, not every frame it is held";
    h.press(key::M, testing::kCtrlShift);
    EXPECT_FALSE(h.app.matrix_view_enabled);

    h.press(key::A, testing::kCtrlShift);
    EXPECT_TRUE(h.app.about_state.about_open);
}

TEST(ShortcutsInFrames, StrokesThatArriveTogetherAllCount) {
    // Ctrl+N and Ctrl+Shift+M twice, every press and release in before a
    // frame runs, as a remote desktop or a script delivers them.
    FrameHarness h;
    h.frame();
    // Only queues events and runs no frame, so the three strokes below all wait in the queue
    // together.
    const auto stroke = [&](int key, bool shift) {
        h.key_event(key::LeftControl, true);
        if (shift) h.key_event(key::LeftShift, true);
        h.key_event(key, true);
        h.key_event(key, false);
        if (shift) h.key_event(key::LeftShift, false);
        h.key_event(key::LeftControl, false);
    };
    stroke(key::N, false);
    stroke(key::M, true);
    stroke(key::M, true);
    int matrix_toggles = 0;
    // Counts changes frame by frame, because two toggles end where they began: the final value
    // would look the same if both presses were lost. The limit of 20 frames ends the loop if the
    // queue never empties.
    for (int frames = 0; h.input_waiting() && frames < 20; ++frames) {
        const bool matrix = h.app.matrix_view_enabled;
        h.frame();
        if (h.app.matrix_view_enabled != matrix) ++matrix_toggles;
    }
    EXPECT_FALSE(h.input_waiting());
    EXPECT_TRUE(h.app.new_configuration_open);
    EXPECT_EQ(matrix_toggles, 2);
    EXPECT_FALSE(ImGui::GetIO().KeyCtrl) << "all keys let go in the end";

    // Ctrl reached the last frame; R and both releases, Ctrl's first, come
    // before the next one (so an X11 sender delivered them).
    h.key_event(key::LeftControl, true);
    // This frame makes Ctrl count as held before R arrives. If the three events after it were
    // applied at once, Ctrl would already be up when the press is matched, and R alone runs
    // nothing.
    h.frame();
    h.key_event(key::R, true);
    h.key_event(key::LeftControl, false);
    h.key_event(key::R, false);
    h.frame();
    EXPECT_TRUE(h.app.rename_open) << "the press keeps the Ctrl it came with";
}

// System is only a starting point: the first press leaves it for Dark, and from then on the key
// switches between Dark and Light.
TEST(ShortcutsInFrames, ThemeSwitchGoesSystemDarkLightDark) {
    FrameHarness h;
    h.app.theme_mode = ThemeMode::System;
    h.press(key::T, testing::kCtrlShift);
    EXPECT_EQ(h.app.theme_mode, ThemeMode::Dark);
    h.press(key::T, testing::kCtrlShift);
    EXPECT_EQ(h.app.theme_mode, ThemeMode::Light);
    h.press(key::T, testing::kCtrlShift);
    EXPECT_EQ(h.app.theme_mode, ThemeMode::Dark);
}

TEST(ShortcutsInFrames, QuitWithUnsavedChangesOnlyAsks) {
    FrameHarness h;
    h.app.modified = true;
    h.press(key::Q, testing::kCtrl);
    // The close request is handled one frame after the key, so without this frame the window would
    // still be open whether or not the changes were noticed.
    h.frame();
    EXPECT_FALSE(h.window_closed());
    EXPECT_TRUE(h.app.unsaved_changes_open);
}

TEST(ShortcutsInFrames, QuitWithoutUnsavedChangesCloses) {
    FrameHarness h;
    h.frame();
    h.press(key::Q, testing::kCtrl);
    EXPECT_FALSE(h.window_closed()) << "the close command arrives as a request next frame";
    h.frame();
    EXPECT_TRUE(h.window_closed());
}

}  // namespace
}  // namespace tarrow
