// Texts drawn in a colour of their own in each look: the dark look keeps its
// bright colours, the light look a darker shade of the same hue that reads on
// its window background (a contrast ratio of at least 4.5:1 by the relative
// luminance of sRGB colours).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/settings.h"
#include "exports/export_fixture.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::slot_with;
using testing::video_channel;

double linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(const ImVec4& c) {
    return 0.2126 * linear(c.x) + 0.7152 * linear(c.y) + 0.0722 * linear(c.z);
}

double contrast(const ImVec4& a, const ImVec4& b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool same_color(const ImVec4& a, const ImVec4& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

struct Hsv {
    float h, s, v;
};

Hsv hsv(const ImVec4& c) {
    Hsv out{};
    ImGui::ColorConvertRGBtoHSV(c.x, c.y, c.z, out.h, out.s, out.v);
    return out;
}

// An unassigned MADI source (a routing issue) and a Dante source routed to
// one channel and verified.
void verified_facility(App& app) {
    app.madi_channels = {{1, 3, "L", false, ""}};
    app.dante_channels = {{1, 1, false, "Host"}};
    app.sdi_channels = {video_channel("Camera 1", VideoSourceType::SDI,
                                      {slot_with("CH1", DanteChannel{1, 1, false, "Host"})})};
    app.sdi_channels[0].assignments[0].buzz_result = BuzzResult::Verified;
}

TEST(LookColours, EachLookHasItsShadeAndTheLightOneReadsOnItsBackground) {
    struct Case {
        const char* what;
        std::function<void(FrameHarness&)> open;
        std::string text;
        std::string window;
        uint32_t dark;
        uint32_t light;
    };
    const Case cases[] = {
        {"the heading of the routing issues",
         [](FrameHarness& h) { h.press(key::R, testing::kCtrlShift); },
         icon_to_string(icon::warning) + " Routing Issues:", "Routing Check Results", 0xFFFF00, 0x707000},
        {"the line of a Buzz Out with every assignment verified",
         [](FrameHarness& h) {
             h.press(key::B, testing::kCtrlShift);
             h.app.buzz_out_open = false;
             h.app.buzz_summary_open = true;
         },
         icon_to_string(icon::check_circle) + " All assignments verified successfully!", "Buzz Out Check Complete",
         0x00FF00, 0x007800},
        {"the second line of a matrix row label",
         [](FrameHarness& h) { h.app.matrix_view_enabled = true; }, "MADI 1.03 L", "##central_panel", 0xFFFFFF,
         0x505050},
    };
    for (const ThemeMode look : {ThemeMode::Dark, ThemeMode::Light}) {
        for (const Case& c : cases) {
            const bool dark = look == ThemeMode::Dark;
            SCOPED_TRACE(std::string(c.what) + (dark ? " (dark)" : " (light)"));
            FrameHarness h;
            h.app.theme_mode = look;
            apply_theme(h.app);
            verified_facility(h.app);
            c.open(h);
            h.frame();
            const DrawnItem* item = h.find(c.text, c.window);
            ASSERT_TRUE(item);
            EXPECT_TRUE(same_color(item->color, rgb(dark ? c.dark : c.light)));

            // The light shade: the same hue and saturation as the dark look's
            // colour, darker, and readable on the light window background.
            if (dark) continue;
            const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
            EXPECT_GE(contrast(item->color, background), 4.5) << "against the window background";
            const Hsv bright = hsv(rgb(c.dark)), shade = hsv(item->color);
            EXPECT_NEAR(shade.h, bright.h, 1e-3f);
            EXPECT_NEAR(shade.s, bright.s, 1e-3f);
            EXPECT_LT(shade.v, bright.v);
        }
    }
}

}  // namespace
}  // namespace tarrow
