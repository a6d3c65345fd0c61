// A command that throws (here the wall clock fails, as reading a failed
// result does) is reported where it runs: the error box tells the user, and
// the window, the open configuration and its unsaved changes live on.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "exports/export_fixture.h"
#include "shell/frame_harness.h"
#include "model/project_file.h"
#include "model/result.h"
#include "model/time_text.h"
#include "shell/command_guard.h"
#include "shell/shortcuts.h"
#include "ui/fonts.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::read_text;
using testing::write_text;
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

SystemTime failing_clock() { return Result<SystemTime>(Error{"no clock"}).value(); }

std::string box_text(const std::string& what) {
    return "The command stopped with an unexpected error: " + what +
           "\n\nThe open configuration and its changes are kept.";
}

// The text of what the failing clock throws.
std::string clock_failure() {
    try {
        failing_clock();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

Args error_box(const std::string& what) {
    return {"zenity", "--error", "--title=Unexpected Error", "--text=" + box_text(what), "--no-markup"};
}

// A window with a configuration open from a file and changed since, whose
// clock fails until the test lets it go again.
struct ChangedConfiguration {
    FrameHarness h;
    fs::path file = h.sandbox().root() / "truck.trwc";

    ChangedConfiguration() {
        write_text(file, "as last saved");
        h.app.config_header.name = "Truck 4";
        h.app.madi_channels = {{1, 1, "L", false, "Presenter"}};
        h.app.dante_channels = {{1, 1, false, "Host"}};
        h.app.sdi_channels = {testing::video_channel("Camera 1", VideoSourceType::SDI,
                                                     {testing::slot_with("CH1", DanteChannel{1, 1, false, "Host"})})};
        h.app.current_file = file;
        h.app.modified = true;
        h.frame();
        set_wall_clock(failing_clock);
    }
    ~ChangedConfiguration() { set_wall_clock({}); }

    // The edits are still there, unsaved, and a working save writes them.
    void expect_changes_kept_and_saved_later(const std::string& name) {
        EXPECT_EQ(h.app.config_header.name, "Truck 4") << name;
        EXPECT_EQ(h.app.madi_channels.size(), 1u) << name;
        EXPECT_TRUE(h.app.modified) << name;
        EXPECT_EQ(read_text(file), "as last saved") << name;

        set_wall_clock({});
        h.press(key::S, testing::kCtrl);
        EXPECT_FALSE(h.app.modified) << name;
        const auto saved = json_from_str_new_audio_configuration(read_text(file));
        ASSERT_TRUE(saved) << name << ": " << saved.error();
        EXPECT_EQ(saved->name, "Truck 4") << name;
        EXPECT_EQ(saved->madi_channels, h.app.madi_channels) << name;
    }
};

TEST(CommandFailures, AShortcutMenuItemOrDialogButtonThatThrowsIsReportedAndTheEditsLiveOn) {
    struct Case {
        const char* name;
        std::function<void(FrameHarness&)> run;
        std::function<void(FrameHarness&)> after;
    };
    const Case cases[] = {
        {"Ctrl+S", [](FrameHarness& h) { h.press(key::S, testing::kCtrl); }, {}},
        {"File > Save Configuration",
         [](FrameHarness& h) { ASSERT_TRUE(h.click_menu("File", "Save Configuration")); }, {}},
        {"New Configuration > Create",
         [](FrameHarness& h) {
             h.press(key::N, testing::kCtrl);
             h.frame();
             ASSERT_TRUE(h.click("Create", "New Configuration"));
         },
         [](FrameHarness& h) { EXPECT_TRUE(h.app.new_configuration_open); }},
        // The save fails, so the window must not close.
        {"Unsaved Changes > Save and Exit",
         [](FrameHarness& h) {
             h.press(key::Q, testing::kCtrl);
             h.frame();
             ASSERT_TRUE(h.click("Save and Exit", "Unsaved Changes"));
         },
         [](FrameHarness& h) {
             EXPECT_TRUE(h.app.unsaved_changes_open);
             EXPECT_TRUE(h.drew("Save and Exit", "Unsaved Changes"));
         }},
    };
    for (const Case& c : cases) {
        ChangedConfiguration open;
        FrameHarness& h = open.h;
        c.run(h);
        for (int i = 0; i < 3; ++i) h.frame();
        EXPECT_FALSE(h.window_closed()) << c.name;
        ASSERT_FALSE(h.sandbox().calls().empty()) << c.name;
        EXPECT_EQ(h.sandbox().calls().back(), error_box(clock_failure())) << c.name;
        EXPECT_EQ(h.sandbox().calls().size(), 1u) << c.name << ": one box";
        if (c.after) c.after(h);
        open.expect_changes_kept_and_saved_later(c.name);
    }
}

// A command that throws inside a window's drawing: the frame catches it,
// closes what the window left open, draws the rest of the frame, and the
// next frames draw that window again.
TEST(CommandFailures, AWindowButtonThatThrowsIsCaughtByTheFrame) {
    ChangedConfiguration open;
    FrameHarness& h = open.h;
    const std::string check = "Buzz Out Check - Audio Verification";
    h.press(key::B, testing::kCtrlShift);
    h.frame();
    ASSERT_TRUE(h.drew("Progress: 1 of 1", check));

    ASSERT_TRUE(h.click("✅ All Destinations Verified", check));
    EXPECT_EQ(h.sandbox().last_call(), error_box(clock_failure()));
    h.frame();
    EXPECT_TRUE(h.drew("Progress: 1 of 1", check));
    EXPECT_TRUE(h.drew(icon_to_string(icon::warning) + " Unsaved changes", "##bottom_panel"))
        << "the status line is drawn after the window";
    EXPECT_TRUE(h.app.buzz_out_open);
    EXPECT_FALSE(h.window_closed());

    // Clicked again after frames that ran clean: the same failure, reported
    // once in this run already, opens no second box.
    ASSERT_TRUE(h.click("✅ All Destinations Verified", check));
    EXPECT_EQ(h.sandbox().calls().size(), 1u);
    EXPECT_TRUE(h.drew("Progress: 1 of 1", check));
    open.expect_changes_kept_and_saved_later("buzz out");
}

// A part of the frame that fails in every frame shows one box, not one per
// frame, and a failure shown once in this run is not shown again, also after
// frames that ran clean. What the part left open in the toolkit is closed, so
// the frame still ends.
TEST(CommandFailures, APartThatFailsInEveryFrameIsReportedOnce) {
    FrameHarness h;
    const auto broken_frame = [&] {
        h.start_frame();
        const bool ran = run_frame_part(h.app, [] {
            ImGui::Begin("Broken");
            ImGui::PushID("row");
            ImGui::BeginGroup();
            throw std::runtime_error("drawing failed");
        });
        EXPECT_FALSE(ran);
        ImGui::Render();
    };
    broken_frame();
    broken_frame();
    broken_frame();
    EXPECT_EQ(h.sandbox().calls(), std::vector<Args>{error_box("drawing failed")});

    h.frame();
    broken_frame();
    EXPECT_EQ(h.sandbox().calls(), std::vector<Args>{error_box("drawing failed")});
}

// Two parts that fail with different texts, in every frame or only now and
// then: each text reaches the user once, not a box per frame.
TEST(CommandFailures, TwoPartsFailingWithDifferentTextsAreEachReportedOnce) {
    FrameHarness h;
    for (int i = 0; i < 6; ++i) {
        h.extra_widgets = [&] {
            EXPECT_FALSE(run_frame_part(h.app, [] { throw std::runtime_error("first part failed"); }));
            if (i % 3 != 2) {
                EXPECT_FALSE(run_frame_part(h.app, [] { throw std::runtime_error("second part failed"); }));
            }
        };
        h.frame();
        h.extra_widgets = {};
        if (i % 2) h.frame();
    }
    EXPECT_EQ(h.sandbox().calls(),
              (std::vector<Args>{error_box("first part failed"), error_box("second part failed")}));
    EXPECT_FALSE(h.window_closed());
}

// The depths of the toolkit's stacks, from its windows down to the current
// window's wrap widths.
std::vector<int> stack_depths(const ImGuiContext& g) {
    const ImGuiWindow& window = *g.CurrentWindow;
    return {g.CurrentWindowStack.Size,
            g.FontStack.Size,
            g.ColorStack.Size,
            g.StyleVarStack.Size,
            g.DisabledStackSize,
            g.ItemFlagsStack.Size,
            g.GroupStack.Size,
            g.BeginPopupStack.Size,
            g.FocusScopeStack.Size,
            g.CurrentTable ? 1 : 0,
            window.IDStack.Size,
            window.DC.TextWrapPosStack.Size,
            window.DC.ItemWidthStack.Size,
            g.DragDropWithinSource ? 1 : 0,
            g.DragDropWithinTarget ? 1 : 0};
}

// A part that fails while it has fonts, style colours and variables, ids,
// disabled items or other stacks of the toolkit pushed, at the frame's level
// or inside its windows: the guard brings every stack back to where the part
// started, so the toolkit's own checks at the end of each window and frame
// pass and the next frames draw as usual.
TEST(CommandFailures, APartThatFailsWithStacksPushedLeavesTheNextFramesRunning) {
    struct Case {
        const char* name;
        std::function<void()> part;
    };
    const Case cases[] = {
        {"a font in a window",
         [] {
             ImGui::Begin("Broken");
             ImGui::PushFont(fonts().heading);
             throw std::runtime_error("failed");
         }},
        {"a font at the frame's level",
         [] {
             ImGui::PushFont(fonts().heading);
             throw std::runtime_error("failed");
         }},
        {"a font, colour, variable and id around a child window with its own font",
         [] {
             ImGui::PushFont(fonts().small);
             ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0, 0, 1));
             ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
             ImGui::PushID("outer");
             ImGui::Begin("Broken");
             ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 1, 0, 1));
             ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(9, 9));
             ImGui::PushID(7);
             ImGui::BeginChild("inner");
             ImGui::PushFont(fonts().bold);
             ImGui::PushID("deep");
             throw std::runtime_error("failed");
         }},
        {"disabled items, a dimmed look, an item flag, a group and a wrap width",
         [] {
             ImGui::BeginDisabled(true);
             ImGui::Begin("Broken");
             ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
             ImGui::BeginDisabled(true);
             ImGui::PushButtonRepeat(true);
             ImGui::BeginGroup();
             ImGui::PushTextWrapPos(40.0f);
             ImGui::PushItemWidth(30.0f);
             throw std::runtime_error("failed");
         }},
        {"a table cell and a tooltip",
         [] {
             ImGui::Begin("Broken");
             if (ImGui::BeginTable("cells", 2)) {
                 ImGui::TableNextColumn();
                 ImGui::PushFont(fonts().mono);
                 ImGui::BeginTooltip();
                 ImGui::PushFont(fonts().italic);
                 throw std::runtime_error("failed");
             }
             ImGui::End();
         }},
        {"an open popup",
         [] {
             ImGui::Begin("Broken");
             ImGui::OpenPopup("choice");
             if (ImGui::BeginPopup("choice")) {
                 ImGui::PushFont(fonts().bold);
                 ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0, 0, 1));
                 throw std::runtime_error("failed");
             }
             ImGui::End();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHarness h;
        ImGuiContext& g = *ImGui::GetCurrentContext();
        h.frame();
        h.extra_widgets = [&] {
            const ImGuiStyle style = ImGui::GetStyle();
            const std::vector<int> before = stack_depths(g);
            EXPECT_FALSE(run_frame_part(h.app, c.part));
            EXPECT_EQ(stack_depths(g), before);
            EXPECT_EQ(g.Font, ImGui::GetDefaultFont());
            EXPECT_EQ(ImGui::GetStyle().Alpha, style.Alpha);
            EXPECT_EQ(std::memcmp(ImGui::GetStyle().Colors, style.Colors, sizeof style.Colors), 0);
        };
        h.frame();
        h.extra_widgets = {};
        h.app.modified = true;
        for (int i = 0; i < 3; ++i) h.frame();
        EXPECT_TRUE(h.drew(icon_to_string(icon::warning) + " Unsaved changes", "##bottom_panel"));
        EXPECT_EQ(h.sandbox().calls(), std::vector<Args>{error_box("failed")});
        EXPECT_FALSE(h.window_closed());
    }
}

}  // namespace
}  // namespace tarrow
