// One frame's fixed steps: status expiry, Escape and the close request.
#include <gtest/gtest.h>

#include <chrono>

#include "check/buzz_windows.h"
#include "shell/frame_harness.h"
#include "shell/shell_actions.h"
#include "shell/shortcuts.h"

namespace tarrow {
namespace {

using namespace std::chrono_literals;
using testing::FrameHarness;

TEST(EscapeKey, ClosesOnlyTheFirstOpenWindowInOrder) {
    // Flags in Escape order; each Escape closes exactly the first one open.
    FrameHarness h;
    App& a = h.app;
    // Pointers to the flags turn the expected order into data, so the loop can set and check all
    // eight without naming them again.
    bool* const order[] = {&a.buzz_out_open,           &a.buzz_summary_open,
                           &a.routing_check_open,      &a.about_state.about_open,
                           &a.about_state.third_party_licenses_open, &a.new_configuration_open,
                           &a.rename_open,             &a.unsaved_changes_open};
    for (bool* flag : order) *flag = true;
    // Here `closed` is the index of the window this press should close. After the third press it
    // is 2: flags 0 to 2 must be false and flags 3 to 7 still true, so a press that closes two
    // windows or skips one fails.
    for (size_t closed = 0; closed < std::size(order); ++closed) {
        h.press(key::Escape);
        for (size_t k = 0; k < std::size(order); ++k) EXPECT_EQ(*order[k], k > closed) << "after Escape " << closed + 1 << ", window " << k;
    }
}

TEST(EscapeKey, LeavesTheOtherWindowsOpen) {
    FrameHarness h;
    h.app.edit_author_open = true;
    h.app.buzz_complete_open = true;
    h.app.update_window_open = true;
    h.app.add_group_open = true;
    // None of these four is in the order list above, and nothing from that list is open, so the
    // key has nothing to close.
    h.press(key::Escape);
    EXPECT_TRUE(h.app.edit_author_open);
    EXPECT_TRUE(h.app.buzz_complete_open);
    EXPECT_TRUE(h.app.update_window_open);
    EXPECT_TRUE(h.app.add_group_open);
}

TEST(EscapeKey, WithCtrlDoesNothing) {
    FrameHarness h;
    h.app.rename_open = true;
    // Escape alone would close this window, as it is one of the eight, so the modifier makes the
    // difference.
    h.press(key::Escape, testing::kCtrl);
    EXPECT_TRUE(h.app.rename_open);
}

TEST(CloseRequest, WithUnsavedChangesOpensTheDialogAndKeepsTheWindow) {
    FrameHarness h;
    h.app.modified = true;
    h.request_close();
    // The request is only queued before this. The frame decides on it and tells the window layer
    // through cancel_close whether the window must stay.
    const FrameContext ctx = h.frame();
    EXPECT_TRUE(ctx.cancel_close);
    EXPECT_FALSE(h.window_closed());
    EXPECT_TRUE(h.app.unsaved_changes_open);
}

TEST(CloseRequest, WithoutUnsavedChangesClosesAtOnce) {
    FrameHarness h;
    h.request_close();
    const FrameContext ctx = h.frame();
    EXPECT_FALSE(ctx.cancel_close);
    EXPECT_TRUE(h.window_closed());
    EXPECT_FALSE(h.app.unsaved_changes_open);
}

TEST(StatusMessage, StaysUntilTheFirstFrameAfterEightSeconds) {
    FrameHarness h;
    // Timed with the harness's clock, which moves only by advance(), so the limit can be tested to
    // the millisecond.
    set_status_message(h.app, "Opened", h.now);
    h.advance(8000ms);
    // At 8000 ms the message stays and at 8001 ms it goes: the expiry time itself still belongs to
    // the message.
    h.frame();
    EXPECT_EQ(h.app.status_message, "Opened") << "at exactly 8 s the message is still shown";
    h.advance(1ms);
    EXPECT_EQ(h.app.status_message, "Opened") << "nothing clears it between frames";
    h.frame();
    EXPECT_FALSE(h.app.status_message);
    // Text and expiry go together, so no old time is left to end a later message.
    EXPECT_FALSE(h.app.status_expires_at);
}

TEST(BuzzOutWindow, ShownOnlyWhenItsPositionHoldsASource) {
    // Visibility follows from the state alone, so a plain App does without a harness or frames.
    App app;
    app.buzz_out_open = true;
    EXPECT_FALSE(buzz_window_visible(app)) << "empty queue";
    app.buzz_queue.push_back(BuzzQueueEntry{});
    EXPECT_FALSE(buzz_window_visible(app)) << "entry without a source";
    app.buzz_queue[0].source = AudioSource{MadiChannel{}};
    EXPECT_TRUE(buzz_window_visible(app));
    // The queue holds one entry, so 0 is its last valid position. The open flag alone is not
    // enough to show the window.
    app.buzz_index = 1;
    EXPECT_FALSE(buzz_window_visible(app)) << "index past the end";
}

}  // namespace
}  // namespace tarrow
