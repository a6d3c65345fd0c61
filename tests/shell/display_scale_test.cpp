// The program on a display with a content scale: every window drawn at
// scale 2 is the one at scale 1 twice as large (text, slot squares, fields,
// gaps, window sizes), nothing else changes, and a window that moves between
// displays follows the scale and keeps what the user was doing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "check/buzz_queue.h"
#include "editor/source_builders.h"
#include "model/uuid.h"
#include "model/video.h"
#include "app/settings.h"
#include "shell/display_scale.h"
#include "shell/frame_fixtures.h"
#include "shell/frame_harness.h"
#include "ui/fonts.h"
#include "ui/scale.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// A studio with sources, a group and two channels: eight slots (one
// assigned, one muted) and two.
void load_studio(App& app) {
    app.madi_channels = default_madi_stream(false);
    app.madi_channels[0].description = "Presenter";
    VideoSourceGroup group{.id = new_uuid_v4(), .name = "Studio A", .description = "EVS Machine 1"};
    app.video_groups.push_back(group);
    SdiChannel camera = new_sdi_channel(1, 8);
    camera.name = "Camera 1";
    camera.group_id = group.id;
    camera.assignments[0].assigned = AudioSource(app.madi_channels[0]);
    camera.assignments[1].muted = true;
    app.sdi_channels.push_back(camera);
    SdiChannel replay = new_sdi_channel(2, 2);
    replay.name = "Replay";
    replay.location = "Router output 12";
    app.sdi_channels.push_back(replay);
}

struct Scene {
    const char* name;
    std::function<void(App&)> open;
};

const Scene kScenes[] = {
    {"editor", [](App&) {}},
    {"matrix view", [](App& app) { app.matrix_view_enabled = true; }},
    {"About page", [](App& app) { app.about_state.about_open = true; }},
    {"Change Group Number dialog", [](App& app) { app.group_number_request = GroupNumberRequest{"MADI", 1, "1"}; }},
    {"Buzz Out window", [](App& app) { build_buzz_queue(app); }},
    {"Edit Video Source Groups window", [](App& app) { app.edit_groups_open = true; }},
};

void close_scenes(App& app) {
    app.matrix_view_enabled = false;
    app.about_state.about_open = false;
    app.group_number_request.reset();
    app.buzz_out_open = false;
    app.edit_groups_open = false;
}

// What each scene draws at a scale, once its windows have settled; one
// window (one font atlas) for all of them.
std::vector<std::vector<DrawnItem>> draw_scenes(float scale) {
    FrameHarness h;
    if (scale != 1.0f) h.set_content_scale(scale);
    load_studio(h.app);
    std::vector<std::vector<DrawnItem>> drawn;
    for (const Scene& scene : kScenes) {
        close_scenes(h.app);
        scene.open(h.app);
        for (int k = 0; k < 4; ++k) h.frame();
        drawn.push_back(h.drawn());
    }
    return drawn;
}

// How far an edge at scale 2 may lie from twice the edge at scale 1. Text
// widths are rounded to whole pixels at each size, and the rounding of the
// texts before adds up along a row: a few pixels across, one or two down;
// a size left at scale 1 is off by that size (a centred window by half).
constexpr float kRoundingAcross = 6.0f;
constexpr float kRoundingDown = 2.0f;

bool twice_as_large(const DrawnItem& one, const DrawnItem& two) {
    const auto near = [](float at_one, float at_two, float rounding) {
        return std::abs(at_two - 2.0f * at_one) <= rounding;
    };
    return near(one.min.x, two.min.x, kRoundingAcross) && near(one.max.x, two.max.x, kRoundingAcross) &&
           near(one.min.y, two.min.y, kRoundingDown) && near(one.max.y, two.max.y, kRoundingDown);
}

TEST(DisplayScale, EveryWindowAtScaleTwoIsTheSameWindowTwiceAsLarge) {
    const std::vector<std::vector<DrawnItem>> at_one = draw_scenes(1.0f);
    const std::vector<std::vector<DrawnItem>> at_two = draw_scenes(2.0f);
    for (size_t s = 0; s < std::size(kScenes); ++s) {
        SCOPED_TRACE(kScenes[s].name);
        const std::vector<DrawnItem>& one = at_one[s];
        const std::vector<DrawnItem>& two = at_two[s];
        ASSERT_EQ(one.size(), two.size()) << "the same items are drawn";
        for (size_t i = 0; i < one.size(); ++i) {
            const DrawnItem& a = one[i];
            const DrawnItem& b = two[i];
            ASSERT_EQ(a.text, b.text) << "item " << i;
            EXPECT_EQ(a.kind, b.kind) << a.text;
            EXPECT_EQ(a.window, b.window) << a.text;
            EXPECT_TRUE(twice_as_large(a, b))
                << "'" << a.text << "' in " << a.window << " at (" << a.min.x << ", " << a.min.y << ")-(" << a.max.x
                << ", " << a.max.y << "), at scale 2 (" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", "
                << b.max.y << ")";
        }
    }
}

// The slot squares of the editor, in drawing order.
std::vector<ImVec2> square_sizes(const FrameHarness& h) {
    std::vector<ImVec2> sizes;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Button && item.text.empty() && item.window.find("video_column") != std::string::npos)
            sizes.push_back(ImVec2(item.max.x - item.min.x, item.max.y - item.min.y));
    return sizes;
}

float label_height(const FrameHarness& h, std::string_view text) {
    const DrawnItem* item = h.find(text);
    return item ? item->max.y - item->min.y : 0.0f;
}

// The toolkit's sizes at a scale, as the program's looks keep them.
ImGuiStyle sizes_at(float scale) {
    ImGuiStyle style;
    style.ScaleAllSizes(scale);
    return style;
}

void expect_sizes(const ImGuiStyle& look, float scale) {
    const ImGuiStyle want = sizes_at(scale);
    EXPECT_EQ(look.WindowPadding.x, want.WindowPadding.x);
    EXPECT_EQ(look.FramePadding.y, want.FramePadding.y);
    EXPECT_EQ(look.ItemSpacing.x, want.ItemSpacing.x);
    EXPECT_EQ(look.IndentSpacing, want.IndentSpacing);
    EXPECT_EQ(look.ScrollbarSize, want.ScrollbarSize);
}

TEST(DisplayScale, AWindowMovedToAnotherDisplayFollowsItsScaleAndKeepsTheWork) {
    FrameHarness h;
    load_studio(h.app);
    h.frame();
    ASSERT_FALSE(square_sizes(h).empty());
    for (ImVec2 size : square_sizes(h)) EXPECT_TRUE(size.x == 85.0f && size.y == 75.0f);
    const float text_height = label_height(h, "Embedded Channel Assignments:");
    ASSERT_GT(text_height, 0.0f);

    // Halfway through typing a description, the window moves to a display
    // of scale 2.
    const DrawnItem* field = h.find_field("MADI 1.01 R");
    ASSERT_NE(field, nullptr);
    h.click_at(testing::centre(*field));
    h.type_text("Gue");
    h.run_input();
    h.set_content_scale(2.0f);
    h.frame();
    EXPECT_EQ(ui_scale(), 2.0f);
    EXPECT_EQ(fonts().text->FontSize, 32.0f) << "text rasterised at twice its size, not stretched";
    ASSERT_FALSE(square_sizes(h).empty());
    for (ImVec2 size : square_sizes(h)) EXPECT_TRUE(size.x == 170.0f && size.y == 150.0f) << size.x << " x " << size.y;
    EXPECT_NEAR(label_height(h, "Embedded Channel Assignments:"), 2.0f * text_height, 1.0f);
    expect_sizes(ImGui::GetStyle(), 2.0f);
    expect_sizes(h.app.system_visuals, 2.0f);
    h.type_text("st");
    h.press(testing::keys::Enter);
    EXPECT_EQ(h.app.madi_channels[1].description, "Guest") << "the edit went on across the move";

    // Another theme keeps the scale, and so does the System theme's look.
    for (ThemeMode theme : {ThemeMode::Dark, ThemeMode::System}) {
        h.app.theme_mode = theme;
        apply_theme(h.app);
        expect_sizes(ImGui::GetStyle(), 2.0f);
    }

    // Back on a display of scale 1: the sizes are the toolkit's own again,
    // with nothing left over from the way there and back.
    h.set_content_scale(1.0f);
    h.frame();
    for (ImVec2 size : square_sizes(h)) EXPECT_TRUE(size.x == 85.0f && size.y == 75.0f) << size.x << " x " << size.y;
    EXPECT_EQ(label_height(h, "Embedded Channel Assignments:"), text_height);
    expect_sizes(ImGui::GetStyle(), 1.0f);
    expect_sizes(h.app.system_visuals, 1.0f);
    EXPECT_EQ(h.app.madi_channels[1].description, "Guest");
}

TEST(DisplayScale, TheWindowAndTheScaleForWhatADisplayReports) {
    const struct {
        float reported;
        float scale;
    } kCases[] = {
        {1.0f, 1.0f},
        {1.25f, 1.25f},
        {2.0f, 2.0f},
        {3.0f, 3.0f},
        // A mistyped or missing Xft.dpi.
        {0.0f, 1.0f},
        {-2.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {0.01f, kMinUiScale},
        {40.0f, kMaxUiScale},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(usable_ui_scale(c.reported), c.scale) << c.reported;
        const WindowSizes sizes = window_sizes(c.reported);
        EXPECT_EQ(sizes.width, std::lround(1600 * c.scale)) << c.reported;
        EXPECT_EQ(sizes.height, std::lround(900 * c.scale)) << c.reported;
        EXPECT_EQ(sizes.min_width, std::lround(1400 * c.scale)) << c.reported;
        EXPECT_EQ(sizes.min_height, std::lround(700 * c.scale)) << c.reported;
    }
}

}  // namespace
}  // namespace tarrow
