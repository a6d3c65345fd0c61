// The slot squares of a video channel, driven through real frames: chips
// dragged from the source column and dropped on squares, clicks, hover
// texts, what a square shows, and squares outside the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "editor/editor_fixtures.h"
#include "shell/frame_fixtures.h"
#include "editor/slot_events.h"
#include "shell/frame_harness.h"
#include "model/video.h"

namespace tarrow {
namespace {

using testing::centre;
using testing::FrameHarness;

constexpr std::string_view kSources = "sources_column_scroll";
constexpr std::string_view kVideo = "video_column_scroll";

// The squares of the last frame (the filled buttons of the video column), in drawing order.
std::vector<DrawnItem> squares(const FrameHarness& h) {
    // Items are copied out with the positions of that frame. Buttons with zero alpha are skipped.
    // Channels follow one another, so with a single channel the n-th square belongs to
    // assignments[n].
    std::vector<DrawnItem> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Button && item.fill.w > 0 && item.window.find(kVideo) != std::string::npos)
            out.push_back(item);
    return out;
}

// The n-th of them; an empty item, and a failed expectation, when the frame
// drew fewer.
DrawnItem square(const FrameHarness& h, size_t n) {
    const std::vector<DrawnItem> all = squares(h);
    EXPECT_LT(n, all.size()) << "square " << n;
    // A helper that returns a value can't use ASSERT, so it hands back an empty item and lets the
    // test run on to its own failures.
    return n < all.size() ? all[n] : DrawnItem{};
}

// Labels drawn inside a square, top to bottom.
std::vector<std::string> square_texts(const FrameHarness& h, const DrawnItem& square) {
    // A label must lie within the square's height, but only its left edge has to be within the
    // width, so a long text that runs past the right side still counts.
    std::vector<std::string> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Label && item.min.x >= square.min.x && item.max.y <= square.max.y &&
            item.min.y >= square.min.y && item.min.x < square.max.x)
            out.push_back(item.text);
    return out;
}

ImVec2 chip(const FrameHarness& h, std::string_view label) {
    // The search is limited to the source column, because once a source is assigned its label is
    // drawn in a square as well.
    const DrawnItem* item = h.find(label, kSources);
    EXPECT_TRUE(item) << label;
    return item ? centre(*item) : ImVec2();
}

int fill_of(const DrawnItem& square) {
    // Adding 0.5 rounds to the nearest byte; plain truncation could turn 150 stored as 150/255
    // into 149. The result is 0xRRGGBB without alpha: red 50, green 150, blue 50 give 0x329632.
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return byte(square.fill.x) << 16 | byte(square.fill.y) << 8 | byte(square.fill.z);
}

// The part of a slot that drops and clicks change. The slot's name is left out of the comparison,
// and a default SlotState stands for an empty, unmuted slot.
struct SlotState {
    std::optional<AudioSource> assigned;
    bool muted = false;
    bool operator==(const SlotState&) const = default;
};
SlotState state_of(const SdiAssignment& slot) { return {slot.assigned, slot.muted}; }

const MadiChannel kPresenter{.major = 1, .minor = 1, .side = "L", .description = "Presenter"};
const MadiChannel kGuest{.major = 1, .minor = 1, .side = "R"};

TEST(SlotSquares, DroppingAChipAssignsItAndUnmutes) {
    FrameHarness h;
    h.app.madi_channels = {kPresenter, kGuest};
    h.app.sdi_channels = {new_sdi_channel(1, 4)};
    // A reference into the app's own data, so later checks see what the frames changed. It holds
    // only while sdi_channels is not resized or replaced.
    std::vector<SdiAssignment>& slots = h.app.sdi_channels[0].assignments;
    slots[1].muted = true;
    h.frame();

    ASSERT_TRUE(h.drag(chip(h, "M 1.01 L"), centre(square(h, 0))));
    EXPECT_EQ(state_of(slots[0]), (SlotState{AudioSource{kPresenter}, false}));
    EXPECT_TRUE(h.app.modified);
    EXPECT_EQ(square_texts(h, square(h, 0)), (std::vector<std::string>{"CH1", "M 1.01 L", "Presenter"}));
    EXPECT_EQ(fill_of(square(h, 0)), 0x329632);

    ASSERT_TRUE(h.drag(chip(h, "M 1.01 R"), centre(square(h, 1))));
    EXPECT_EQ(state_of(slots[1]), (SlotState{AudioSource{kGuest}, false})) << "a drop on a muted slot unmutes it";
    ASSERT_TRUE(h.drag(chip(h, "M 1.01 R"), centre(square(h, 0))));
    EXPECT_EQ(state_of(slots[0]), (SlotState{AudioSource{kGuest}, false})) << "and replaces what a slot held";
    EXPECT_EQ(state_of(slots[2]), SlotState{});

    // A drop elsewhere assigns nothing.
    h.app.modified = false;
    // Square 3 is the last of the four, so a point 40 pixels past its lower right corner meets no
    // neighbouring square.
    const DrawnItem sq = square(h, 3);
    ASSERT_TRUE(h.drag(chip(h, "M 1.01 L"), ImVec2(sq.max.x + 40, sq.max.y + 40)));
    EXPECT_EQ(state_of(slots[3]), SlotState{});
    EXPECT_FALSE(h.app.modified);
}

TEST(SlotSquares, ClicksCycleThroughMutedAndClear) {
    FrameHarness h;
    h.app.dante_channels = {{.major = 2, .index = 3}};
    h.app.sdi_channels = {new_sdi_channel(1, 3)};
    // The "%d" must come out unchanged in the hover texts below, which it would not if the name
    // were used as a format string.
    h.app.sdi_channels[0].name = "Cam %d";
    std::vector<SdiAssignment>& slots = h.app.sdi_channels[0].assignments;
    const AudioSource dante = h.app.dante_channels[0];
    slots[1].assigned = dante;
    slots[2] = {.name = "CH3", .assigned = dante, .muted = true};  // as the matrix view leaves it
    h.frame();

    // Each row: the square clicked, the slot's state after, its hover text, what it shows, its fill.
    const struct {
        // The rows run in order and build on each other. Clicking an empty slot mutes it, and the
        // next click clears it. Clicking an assigned slot mutes it and drops its source. Slot 2
        // starts both muted and assigned, so its first click only unmutes it and keeps the source,
        // and its second goes the usual way to muted.
        size_t square;
        SlotState after;
        const char* hover;
        std::vector<std::string> shows;
        int fill;
    } steps[] = {
        {0, {std::nullopt, true}, "Cam %d CH1\nMUTED\nClick to change", {"CH1", "MUTE", "No Audio"}, 0xC83232},
        {0, {}, "Cam %d CH1\nDrag a source from left to assign", {"CH1", "UNASSIGNED", "Click to assign"}, 0x404040},
        {1, {std::nullopt, true}, "Cam %d CH2\nMUTED\nClick to change", {"CH2", "MUTE", "No Audio"}, 0xC83232},
        {1, {}, "Cam %d CH2\nDrag a source from left to assign", {"CH2", "UNASSIGNED", "Click to assign"}, 0x404040},
        {2, {dante, false}, "Cam %d CH3\nAssigned: D 2.03\nClick to change", {"CH3", "D 2.03", "Dante 2.03"},
         0x329632},
        {2, {std::nullopt, true}, "Cam %d CH3\nMUTED\nClick to change", {"CH3", "MUTE", "No Audio"}, 0xC83232},
    };
    for (const auto& step : steps) {
        // Reset for each step, so that every click has to set it again by itself.
        h.app.modified = false;
        h.click_at(centre(square(h, step.square)));
        EXPECT_EQ(state_of(slots[step.square]), step.after) << step.hover;
        EXPECT_TRUE(h.app.modified) << step.hover;
        h.frame();  // the pointer rests on the square
        EXPECT_TRUE(h.drew(step.hover)) << step.hover;
        const DrawnItem sq = square(h, step.square);
        EXPECT_EQ(square_texts(h, sq), step.shows) << step.hover;
        EXPECT_EQ(fill_of(sq), step.fill) << step.hover;
    }
}

TEST(SlotSquares, SquaresFollowTheSlotsAndShowCurrentMadiDescriptions) {
    FrameHarness h;
    h.app.theme_mode = ThemeMode::Light;
    apply_theme(h.app);
    h.app.madi_channels = {kPresenter};
    h.app.embedded_channels = {{.group = 4, .index = 3, .group_size = 8, .description = "Cam mic"}};
    SdiChannel converted = new_sdi_channel(1, 20);  // a count no choice offers, from a file
    converted.assignments[2].name = "Embedded 3";
    converted.assignments[0].assigned = kPresenter;
    converted.assignments[1].assigned = h.app.embedded_channels[0];
    SdiChannel short_of_slots = new_sdi_channel(2, 8);
    // The count claims 16 but only 8 slots exist; drawing by the count would read past the end of
    // assignments.
    short_of_slots.embedded_audio_count = 16;
    h.app.sdi_channels = {converted, short_of_slots};
    h.frame();

    const std::vector<DrawnItem> all = squares(h);
    ASSERT_EQ(all.size(), 28u) << "20 squares, then 8: no more than the slots there are";
    EXPECT_EQ(all[8].min.x, all[0].min.x) << "eight to a row";
    EXPECT_GT(all[8].min.y, all[7].max.y);
    // Squares 16 to 19 make up the third, partly filled row of the 20.
    EXPECT_EQ(all[19].min.y, all[16].min.y);
    const std::vector<std::string> third = square_texts(h, all[2]);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third[0], "CH3") << "the caption counts, whatever the slot's name";
    EXPECT_EQ(fill_of(all[2]), 0xDCDCDC);

    // The MADI square follows its source's description; other kinds keep the copy's.
    h.app.madi_channels[0].description = "Host";
    // The slot holds its own copy of the source, so this change to the list must not reach square
    // 1, which keeps "Cam mic".
    h.app.embedded_channels[0].description = "Renamed";
    h.frame();
    EXPECT_EQ(square_texts(h, square(h, 0)), (std::vector<std::string>{"CH1", "M 1.01 L", "Host"}));
    EXPECT_EQ(square_texts(h, square(h, 1)), (std::vector<std::string>{"CH2", "E 4.3", "Cam mic"}));
    // With no source left in the list to follow, the MADI square falls back to the description in
    // the slot's copy, "Presenter".
    h.app.madi_channels.clear();
    h.frame();
    EXPECT_EQ(square_texts(h, square(h, 0)), (std::vector<std::string>{"CH1", "M 1.01 L", "Presenter"}));
}

TEST(SlotSquares, OnlySquaresInViewAreDrawn) {
    FrameHarness h;
    for (uint32_t n = 1; n <= 60; ++n) {
        h.app.sdi_channels.push_back(new_sdi_channel(n, 32));
        // One muted slot per channel, always at index 5, gives a known pattern that the click is
        // later found against. The 60 channels hold 1920 slots in all, far above the 100 squares
        // allowed below.
        h.app.sdi_channels.back().assignments[5].muted = true;
    }
    h.frame();
    const std::vector<DrawnItem> top = squares(h);
    ASSERT_FALSE(top.empty());
    EXPECT_LT(top.size(), 100u);

    ASSERT_TRUE(h.scroll_to(kVideo, 0.5f));
    const std::vector<DrawnItem> middle = squares(h);
    ASSERT_FALSE(middle.empty());
    EXPECT_LT(middle.size(), 100u);
    // A square in view answers to the pointer where it is drawn, and its
    // channel is one from the middle of the list.
    const DrawnItem pick = middle[middle.size() / 2];
    h.click_at(centre(pick));
    size_t clicked = 0, count = 0;
    // Looks for the one slot that departs from the pattern. This works whichever square was
    // picked: an ordinary slot becomes muted by the click, and the slot at index 5 loses its mute.
    for (size_t i = 0; i < h.app.sdi_channels.size(); ++i)
        for (const SdiAssignment& slot : h.app.sdi_channels[i].assignments)
            if (slot.muted != (&slot == &h.app.sdi_channels[i].assignments[5])) {
                clicked = i;
                ++count;
            }
    EXPECT_EQ(count, 1u);
    // Scrolled halfway through 60 channels, the view should be near index 30; 21 to 39 leaves room
    // for the height of the view.
    EXPECT_GT(clicked, 20u);
    EXPECT_LT(clicked, 40u);
}

}  // namespace
}  // namespace tarrow
