// The routing check results window, the status line's routing item and the
// three Buzz Out windows, driven through headless frames.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "exports/export_fixture.h"
#include "shell/frame_harness.h"
#include "model/time_text.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::slot_with;
using testing::video_channel;

// This is also the exact ImGui name of the window, since it is used with FindWindowByName; the
// list's child window name starts with it too.
const std::string kResults = "Routing Check Results";
// The drawn titles of the check and summary windows have a volume icon in front. window_shown gets
// the full title, while the text and click lookups are given this part without the icon.
const std::string kCheck = "Buzz Out Check - Audio Verification";
const std::string kSummary = "Buzz Out Check Complete";
const std::string kComplete = "Buzz Out Test Complete!";

// Adds no space between icon and text. The caller supplies it where the interface has one, so "
// Verified" and "Saved" are both right as written.
std::string glyph(char32_t cp, const std::string& text) { return icon_to_string(cp) + text; }

// Ignores alpha. The tolerance of 0.001 absorbs float rounding but is below one step of an 8-bit
// channel, 1/255 or about 0.0039, so neighbouring colours still differ.
bool same_color(const ImVec4& a, const ImVec4& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

// One unassigned MADI source, and two Dante sources routed to one channel.
void small_facility(App& app) {
    // Gives exactly one routing issue, the unassigned MADI source; using Dante 1.1 twice is not
    // one. It also gives a queue of two entries: Dante 1.01 with CH1 and CH3 (slots 0 and 2), then
    // Dante 1.02 with CH2 (slot 1).
    app.madi_channels = {{1, 3, "L", false, ""}};
    app.dante_channels = {{1, 1, false, "Host"}, {1, 2, false, ""}};
    app.sdi_channels = {video_channel("Camera 1", VideoSourceType::SDI,
                                      {slot_with("CH1", DanteChannel{1, 1, false, "Host"}),
                                       slot_with("CH2", DanteChannel{1, 2}), slot_with("CH3", DanteChannel{1, 1})})};
}

TEST(RoutingStatusItem, ShowsTheSummaryAndOpensTheResultsOnAClick) {
    FrameHarness h;
    // The theme is set before drawing because the status colours depend on it: the same "no
    // issues" text is expected in another green under the dark style.
    ImGui::StyleColorsLight();
    h.frame();
    const DrawnItem* clean = h.find(glyph(icon::check_circle, " No Routing Issues!"), "##bottom_panel");
    ASSERT_TRUE(clean);
    EXPECT_TRUE(same_color(clean->color, rgb(0x007800)));

    small_facility(h.app);
    // No check is requested here. A plain frame is enough for the status line to notice the
    // changed facility, while the stored list for the window stays empty.
    h.frame();
    const std::string issues_item = glyph(icon::warning, " Routing Issues");
    const DrawnItem* issues = h.find(issues_item, "##bottom_panel");
    ASSERT_TRUE(issues);
    EXPECT_TRUE(same_color(issues->color, rgb(0xA07800)));
    EXPECT_FALSE(h.app.routing_check_open);
    EXPECT_TRUE(h.app.routing_check_issues.empty()) << "the status line keeps no list";

    // The items from the right: save state, routing summary, file.
    const DrawnItem* saved = h.find(glyph(icon::check_circle, "Saved"), "##bottom_panel");
    const DrawnItem* file = h.find("New file", "##bottom_panel");
    ASSERT_TRUE(saved && file);
    EXPECT_LT(file->max.x, issues->min.x);
    EXPECT_LT(issues->max.x, saved->min.x);

    // The click both runs the check and opens the window. The issue text can be looked up only
    // after another frame has drawn that window.
    ASSERT_TRUE(h.click(issues_item, "##bottom_panel"));
    EXPECT_TRUE(h.app.routing_check_open);
    h.frame();
    EXPECT_TRUE(h.drew("🔍 MADI M 1.03 L (MADI 1.03 L) is available but unassigned", kResults));
    const DrawnItem* heading = h.find(glyph(icon::warning, " Routing Issues:"), kResults);
    ASSERT_TRUE(heading);
    EXPECT_TRUE(same_color(heading->color, rgb(0x707000)));
}

TEST(RoutingResultsWindow, ShowsTheStoredListUntilRefreshed) {
    FrameHarness h;
    ImGui::StyleColorsDark();
    h.press(key::R, testing::kCtrlShift);
    ASSERT_TRUE(h.app.routing_check_open);
    h.frame();
    // Compares the complete list of texts in drawing order, so an extra line or a swapped button
    // fails too.
    EXPECT_EQ(h.texts_in(kResults),
              (std::vector<std::string>{"Audio Routing Validation:", glyph(icon::check_circle, " No Routing Issues!"),
                                        "All available audio sources (MADI, Dante, Waves, Milan, AES, Embedded) are "
                                        "validly assigned.",
                                        "Close", "Refresh Check"}));
    EXPECT_TRUE(same_color(h.find(glyph(icon::check_circle, " No Routing Issues!"), kResults)->color, rgb(0x50C878)));

    // Changed behind the window's back: the stored list still says that there are no issues until
    // the refresh button runs the check again.
    small_facility(h.app);
    h.frame();
    EXPECT_FALSE(h.drew(glyph(icon::warning, " Routing Issues:"), kResults)) << "the window does not re-run the check";
    ASSERT_TRUE(h.click("Refresh Check", kResults));
    h.frame();
    EXPECT_EQ(h.app.routing_check_issues.size(), 1u);
    EXPECT_TRUE(h.drew("🔍 MADI M 1.03 L (MADI 1.03 L) is available but unassigned", kResults));

    ASSERT_TRUE(h.click("Close", kResults));
    EXPECT_FALSE(h.app.routing_check_open);
    // The click clears the flag, but shown windows are those of the last frame, so one more frame
    // is needed before the window is gone.
    h.frame();
    EXPECT_FALSE(h.window_shown(kResults));
}

TEST(RoutingResultsWindow, LongListsScrollAndDrawOnlyWhatShows) {
    FrameHarness h;
    // The 500 slots have no source, and each counts as one issue, which makes the list far longer
    // than the window.
    h.app.sdi_channels = {video_channel("Big", VideoSourceType::SDI, std::vector<SdiAssignment>(500, slot_with("CH")))};
    h.press(key::R, testing::kCtrlShift);
    h.frame();
    ASSERT_EQ(h.app.routing_check_issues.size(), 500u);
    const std::vector<std::string> texts = h.texts_in(kResults);
    // Far below 500: rows outside the visible part must not be submitted at all, which keeps the
    // cost of a frame independent of the list length.
    EXPECT_LT(texts.size(), 40u);
    const DrawnItem* refresh = h.find("Refresh Check", kResults);
    ASSERT_TRUE(refresh);
    EXPECT_LT(refresh->max.y, 900.0f) << "the buttons stay below the list, on screen";
}

TEST(RoutingResultsWindow, TheNoIssuesSentenceWrapsWithinTheWindow) {
    FrameHarness h;
    h.press(key::R, testing::kCtrlShift);
    h.frame();
    // ImGui sizes a window from the content measured in the previous frame, so the height for the
    // wrapped text is settled only in a second frame.
    h.frame();
    const DrawnItem* sentence = h.find(
        "All available audio sources (MADI, Dante, Waves, Milan, AES, Embedded) are validly assigned.", kResults);
    const DrawnItem* close = h.find("Close", kResults);
    const ImGuiWindow* window = ImGui::FindWindowByName(kResults.c_str());
    ASSERT_TRUE(sentence && close && window);
    // The width is fixed, so the sentence has to wrap. The height must then grow, or the Close
    // button would fall outside the clip rectangle checked below.
    EXPECT_EQ(window->Size.x, 600.0f);
    EXPECT_LE(sentence->max.x, window->InnerClipRect.Max.x);
    EXPECT_GT(sentence->max.y - sentence->min.y, ImGui::GetTextLineHeight()) << "on more than one line";
    EXPECT_LE(close->max.y, window->InnerClipRect.Max.y) << "the window takes the wrapped lines";
}

// A list left scrolled down: a new check, from the menu or with "Refresh
// Check", shows its first issues, not the place where the old list was left.
TEST(RoutingResultsWindow, NewResultsShowFromTheTop) {
    // ImGui appends a hexadecimal id to a child window's name, so the list is found by this prefix
    // and not by the full name.
    const std::string list = "Routing Check Results/##routing_issues";
    const auto list_scroll = [&] {
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).starts_with(list)) return w->Scroll.y;
        // A negative value means that the list window was not found. It fails both the "greater
        // than 0" and the "equal to 0" check, so a renamed window cannot pass for one scrolled to
        // the top.
        return -1.0f;
    };
    // An ASSERT inside one of these lambdas leaves just the lambda; the failure is recorded and
    // the test body goes on with its own checks.
    const struct {
        const char* how;
        std::function<void(FrameHarness&)> new_results;
    } cases[] = {
        {"closed and checked again", [](FrameHarness& h) {
             ASSERT_TRUE(h.click("Close", kResults));
             // One frame passes without the window. ImGui keeps the scroll position of a window
             // that is not drawn, so closing and reopening does not by itself bring the list back
             // to the top.
             h.frame();
             h.press(key::R, testing::kCtrlShift);
         }},
        {"checked again while open", [](FrameHarness& h) { h.press(key::R, testing::kCtrlShift); }},
        {"refreshed", [](FrameHarness& h) { ASSERT_TRUE(h.click("Refresh Check", kResults)); }},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        h.app.sdi_channels = {
            video_channel("Big", VideoSourceType::SDI, std::vector<SdiAssignment>(50, slot_with("CH")))};
        h.press(key::R, testing::kCtrlShift);
        // Scrolls to the end. The next checks confirm the starting point: the position is above 0
        // and the first issue is no longer drawn.
        ASSERT_TRUE(h.scroll_to("##routing_issues", 1.0f)) << c.how;
        ASSERT_GT(list_scroll(), 0.0f) << c.how;
        ASSERT_FALSE(h.app.routing_check_issues.empty()) << c.how;
        EXPECT_FALSE(h.drew(h.app.routing_check_issues.front(), kResults)) << c.how;

        // Another facility: another list.
        h.app.sdi_channels[0].name = "Other";
        c.new_results(h);
        // Two frames, because ImGui can apply a requested scroll position as late as the next time
        // the window begins.
        h.frame();
        h.frame();
        ASSERT_TRUE(h.app.routing_check_open) << c.how;
        EXPECT_EQ(list_scroll(), 0.0f) << c.how;
        ASSERT_FALSE(h.app.routing_check_issues.empty()) << c.how;
        EXPECT_TRUE(h.drew(h.app.routing_check_issues.front(), kResults)) << c.how;
        // The renamed channel appears in the issue text, which proves that the list on screen is
        // the new one and not the old one scrolled up.
        EXPECT_NE(h.app.routing_check_issues.front().find("Other"), std::string::npos) << c.how;
    }
}

TEST(BuzzOutWindow, WalksTheQueueWithItsButtons) {
    FrameHarness h;
    set_wall_clock([] { return *parse_time_text("2026-01-02T03:04:05+00:00"); });
    small_facility(h.app);
    h.press(key::B, testing::kCtrlShift);
    ASSERT_TRUE(h.app.buzz_out_open);
    h.frame();
    ASSERT_TRUE(h.window_shown(glyph(icon::volume_up, " " + kCheck)));
    // The display counts from 1 while buzz_index counts from 0.
    EXPECT_TRUE(h.drew("Progress: 1 of 2", kCheck));
    EXPECT_TRUE(h.drew("tarrow-normal", kCheck));
    EXPECT_TRUE(h.drew("(Host)", kCheck));
    EXPECT_TRUE(h.drew("Camera 1 - CH1", kCheck));
    EXPECT_TRUE(h.drew("Camera 1 - CH3", kCheck));
    EXPECT_TRUE(h.drew(glyph(icon::assignment, " 2 remaining"), kCheck));

    // One click settles both destinations of Dante 1.01, so slots 0 and 2 change together and the
    // queue moves on to entry 1.
    ASSERT_TRUE(h.click("✅ All Destinations Verified", kCheck));
    EXPECT_EQ(h.app.sdi_channels[0].assignments[0].buzz_result, BuzzResult::Verified);
    EXPECT_EQ(h.app.sdi_channels[0].assignments[2].buzz_result, BuzzResult::Verified);
    EXPECT_EQ(h.app.sdi_channels[0].assignments[0].buzz_updated_at, "2026-01-02T03:04:05+00:00");
    EXPECT_EQ(h.app.buzz_index, 1u);
    // Lookups read the last drawn frame, so the new progress text needs a frame after the click.
    h.frame();
    EXPECT_TRUE(h.drew("Progress: 2 of 2", kCheck));

    EXPECT_TRUE(h.drew("tarrow-listen", kCheck)) << "the mascot listens once something is verified";

    ASSERT_TRUE(h.click("◀ Previous", kCheck));
    EXPECT_EQ(h.app.buzz_index, 0u);
    ASSERT_TRUE(h.click("▶ Next", kCheck));
    // The field is addressed by its hint text. Typing goes straight into the current queue entry,
    // and the verdict below copies it to the slot.
    ASSERT_TRUE(h.type_into("Optional notes about this verification...", "hum on CH2", kCheck));
    ASSERT_EQ(h.app.buzz_queue.size(), 2u);
    EXPECT_EQ(h.app.buzz_queue[1].notes, "hum on CH2");
    ASSERT_TRUE(h.click("❌ Missing/Wrong Destinations", kCheck));
    EXPECT_EQ(h.app.sdi_channels[0].assignments[1].buzz_result, BuzzResult::Failed);
    EXPECT_EQ(h.app.sdi_channels[0].assignments[1].notes, "hum on CH2");
    // Entry 1 is the last of two and has failed, so the summary opens rather than the completion
    // prompt.
    EXPECT_FALSE(h.app.buzz_out_open) << "the last entry is left";
    EXPECT_TRUE(h.app.buzz_summary_open);
    set_wall_clock({});
}

TEST(BuzzOutWindow, ExitResetAndEscape) {
    FrameHarness h;
    small_facility(h.app);
    // Set before the shortcut builds the queue, so entry 1 starts as Failed. The start is still
    // index 0, because entry 0 is Pending and comes first.
    h.app.sdi_channels[0].assignments[1].buzz_result = BuzzResult::Failed;
    h.press(key::B, testing::kCtrlShift);
    EXPECT_EQ(h.app.buzz_index, 0u);
    ASSERT_TRUE(h.hover("🔄 Reset Test", kCheck));
    // Looked up without a window name, as a tooltip is drawn in a window of its own.
    EXPECT_TRUE(h.drew("Clear all Buzz Out results and restart"));
    ASSERT_TRUE(h.click(glyph(icon::arrow_forward, " Next Unverified"), kCheck));
    EXPECT_EQ(h.app.buzz_index, 1u);
    ASSERT_TRUE(h.click("🔄 Reset Test", kCheck));
    // The reset reaches the stored slot and not just the queue, so the earlier failure does not
    // come back when the queue is rebuilt.
    EXPECT_EQ(h.app.sdi_channels[0].assignments[1].buzz_result, BuzzResult::Pending);
    EXPECT_EQ(h.app.buzz_index, 0u) << "rebuilt, back at the first entry";
    EXPECT_TRUE(h.app.buzz_out_open);

    ASSERT_TRUE(h.click(glyph(icon::exit_to_app, " Exit Check"), kCheck));
    EXPECT_FALSE(h.app.buzz_out_open);
    EXPECT_EQ(h.app.buzz_queue.size(), 2u) << "closing keeps the queue";

    // Both windows are opened by hand to show that Escape closes the check and leaves the summary
    // alone.
    h.app.buzz_out_open = h.app.buzz_summary_open = true;
    h.press(key::Escape);
    EXPECT_FALSE(h.app.buzz_out_open);
    EXPECT_TRUE(h.app.buzz_summary_open);
}

TEST(BuzzOutWindow, MascotsAreDecodedOnceAcrossOpenings) {
    FrameHarness h;
    small_facility(h.app);
    h.press(key::B, testing::kCtrlShift);
    h.frame();
    h.press(key::Escape);
    h.press(key::B, testing::kCtrlShift);
    h.frame();
    // The count is taken after two openings with Escape in between. Decoding again on the second
    // opening would upload further textures and raise it.
    EXPECT_EQ(h.uploaded_textures().size(), 4u);
}

TEST(BuzzSummaryWindow, ListsTheQueueAndOffersWhatApplies) {
    FrameHarness h;
    small_facility(h.app);
    h.app.sdi_channels[0].assignments[0].buzz_result = BuzzResult::Verified;
    h.app.sdi_channels[0].assignments[2].buzz_result = BuzzResult::Verified;
    h.app.sdi_channels[0].assignments[1].buzz_result = BuzzResult::Failed;
    h.app.sdi_channels[0].assignments[1].notes = "no tone";
    h.press(key::B, testing::kCtrlShift);
    // The shortcut opens the check window because one entry is unverified. The test swaps it for
    // the summary by hand instead of walking through the queue.
    h.app.buzz_out_open = false;
    h.app.buzz_summary_open = true;
    h.frame();
    ASSERT_TRUE(h.window_shown(glyph(icon::volume_up, " " + kSummary)));
    // The "2" counts sources and not slots, of which three are in use. The restart button shows 1
    // because just Dante 1.02 is unverified.
    for (const std::string& text :
         {std::string("Total Sources Checked:"), std::string("2"), glyph(icon::check_circle, " Verified"),
          std::string("Dante D 1.01 (Host)"), std::string("→ 2 destinations"), glyph(icon::cancel, " Failed"),
          std::string("- no tone"), glyph(icon::warning, " Some assignments failed verification - check your routing!"),
          std::string("Start New Check"), glyph(icon::refresh, " Restart Failed/Pending (1)")})
        EXPECT_TRUE(h.drew(text, kSummary)) << text;
    EXPECT_FALSE(h.drew(glyph(icon::check_circle, " All assignments verified successfully!"), kSummary));
    EXPECT_TRUE(h.drew("tarrow-worry", kSummary));

    ASSERT_TRUE(h.click(glyph(icon::refresh, " Restart Failed/Pending (1)"), kSummary));
    EXPECT_FALSE(h.app.buzz_summary_open);
    EXPECT_TRUE(h.app.buzz_out_open);
    // The verified entry has left the queue, though its slots remain assigned. The reset further
    // down builds from the slots again and gets both entries back.
    ASSERT_EQ(h.app.buzz_queue.size(), 1u);
    EXPECT_EQ(h.app.buzz_queue[0].result, BuzzResult::Pending);

    h.app.buzz_out_open = false;
    h.app.buzz_summary_open = true;
    // As the summary is open, the reset rebuilds the queue, and the rebuild opens the check
    // window. Both windows are therefore open afterwards.
    ASSERT_TRUE(h.click(glyph(icon::refresh, " Reset Buzz Out"), kSummary));
    EXPECT_TRUE(h.app.buzz_summary_open) << "the summary stays open";
    EXPECT_TRUE(h.app.buzz_out_open);
    EXPECT_EQ(h.app.buzz_queue.size(), 2u);
    EXPECT_EQ(h.app.sdi_channels[0].assignments[1].notes, "");

    // Closed by hand first; otherwise the check below could not tell whether "Start New Check"
    // opened it.
    h.app.buzz_out_open = false;
    ASSERT_TRUE(h.click("Start New Check", kSummary));
    EXPECT_FALSE(h.app.buzz_summary_open);
    EXPECT_TRUE(h.app.buzz_out_open);
    h.app.buzz_out_open = false;
    h.app.buzz_summary_open = true;
    ASSERT_TRUE(h.click("Close", kSummary));
    EXPECT_FALSE(h.app.buzz_summary_open);
}

TEST(BuzzSummaryWindow, NothingToVerify) {
    FrameHarness h;
    h.press(key::B, testing::kCtrlShift);
    EXPECT_TRUE(h.app.buzz_summary_open);
    EXPECT_FALSE(h.app.buzz_out_open);
    h.frame();
    const DrawnItem* none = h.find(glyph(icon::info, " No assignments found to verify"), kSummary);
    ASSERT_TRUE(none);
    EXPECT_TRUE(same_color(none->color, rgb(0xFFFF00)));
    EXPECT_TRUE(h.drew("Make sure you have audio sources assigned to SDI embedded channels.", kSummary));
    // The totals and the new check make sense only with entries, so they are missing here, while
    // Close and the reset stay available.
    EXPECT_FALSE(h.drew("Total Sources Checked:", kSummary));
    EXPECT_FALSE(h.drew("Start New Check", kSummary));
    EXPECT_TRUE(h.drew("Close", kSummary));
    EXPECT_TRUE(h.drew(glyph(icon::refresh, " Reset Buzz Out"), kSummary));
}

TEST(BuzzCompleteWindow, ContinueAndSkipGoOnToTheSummary) {
    FrameHarness h;
    set_wall_clock([] { return *parse_time_text("2026-01-02T03:04:05+00:00"); });
    small_facility(h.app);
    h.press(key::B, testing::kCtrlShift);
    ASSERT_TRUE(h.click("✅ All Destinations Verified", kCheck));
    // The second click verifies the last of two entries. With everything verified and nobody
    // signed, the completion prompt opens instead of the summary.
    ASSERT_TRUE(h.click("✅ All Destinations Verified", kCheck));
    EXPECT_TRUE(h.app.buzz_complete_open);
    h.frame();
    EXPECT_TRUE(h.drew("Who completed this buzz out test?", kComplete));
    // The same text serves as the visible question and as the key by which the harness finds the
    // input field.
    ASSERT_TRUE(h.type_into("Who completed this buzz out test?", "Ana", kComplete));
    ASSERT_TRUE(h.click("Continue", kComplete));
    EXPECT_EQ(h.app.config_header.buzz_out_completed_by, "Ana");
    EXPECT_EQ(h.app.config_header.buzz_out_completed_at, "2026-01-02T03:04:05+00:00");
    EXPECT_TRUE(h.app.modified);
    EXPECT_FALSE(h.app.buzz_complete_open);
    EXPECT_TRUE(h.app.buzz_summary_open);
    h.frame();
    EXPECT_TRUE(h.drew(glyph(icon::check_circle, " All assignments verified successfully!"), kSummary));
    EXPECT_TRUE(h.drew("tarrow-happy", kSummary));

    // The prompt is reopened by hand, because the configuration is now signed and finishing the
    // check again would lead straight to the summary.
    h.app.buzz_summary_open = false;
    h.app.buzz_complete_open = true;
    h.press(key::Escape);
    EXPECT_TRUE(h.app.buzz_complete_open) << "Escape does not close it";
    ASSERT_TRUE(h.click("Skip", kComplete));
    EXPECT_FALSE(h.app.buzz_complete_open);
    EXPECT_TRUE(h.app.buzz_summary_open);
    // Gives the clock back for later tests in this process, since the override lives outside the
    // harness.
    set_wall_clock({});
}

}  // namespace
}  // namespace tarrow
