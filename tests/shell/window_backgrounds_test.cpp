// Dialogs and popups drawn over the editor hide what lies beneath them, in
// the light and the dark look: an empty field of a dialog must not show the
// editor's text through it.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "shell/frame_harness.h"
#include "model/video.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

std::optional<ImVec2> middle_of_overlap(const DrawnItem& a, const DrawnItem& b) {
    const ImVec2 min(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y));
    const ImVec2 max(std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y));
    if (min.x >= max.x || min.y >= max.y) return std::nullopt;
    return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
}

bool in_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
    const auto side = [&](ImVec2 from, ImVec2 to) {
        return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    };
    const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// Whether the window paints a fully opaque plain fill (no glyph) over the
// point: then nothing drawn before the window shows there.
bool covered_opaquely(std::string_view window_name, ImVec2 p) {
    const ImGuiWindow* window = nullptr;
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && std::string_view(w->Name).find(window_name) != std::string_view::npos) window = w;
    if (!window) return false;
    const ImDrawList& list = *window->DrawList;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
            const ImDrawVert* v[3];
            bool opaque_fill = true;
            for (unsigned int k = 0; k < 3; ++k) {
                const ImDrawIdx index = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)];
                v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + index)];
                opaque_fill = opaque_fill && (v[k]->col >> IM_COL32_A_SHIFT) == 0xFF && v[k]->uv.x == white.x &&
                              v[k]->uv.y == white.y;
            }
            if (opaque_fill && in_triangle(p, v[0]->pos, v[1]->pos, v[2]->pos)) return true;
        }
    }
    return false;
}

// An editor full of text: sources on the left, channels with named slots
// on the right.
void busy_editor(App& app) {
    for (uint32_t n = 1; n <= 40; ++n) app.madi_channels.push_back({1, n, "L", false, "Stage box input"});
    for (uint32_t n = 1; n <= 12; ++n) app.sdi_channels.push_back(new_sdi_channel(n, 16));
}

TEST(WindowBackgrounds, DialogsAndTooltipsHideTheEditorBeneathThemInBothLooks) {
    const std::string add_group = icon_to_string(icon::add) + " Add Video Source Group";
    const std::string buzz_complete = icon_to_string(icon::check_circle) + " Buzz Out Test Complete!";
    const struct {
        const char* what;
        std::function<void(FrameHarness&)> open;
        std::string window;
        std::function<const DrawnItem*(FrameHarness&)> spot;
    } cases[] = {
        {"the empty name field of Add Video Source Group", [](FrameHarness& h) { h.app.add_group_open = true; },
         add_group, [&](FrameHarness& h) { return h.find_field("new_group_name", add_group); }},
        {"the empty field of the Buzz Out completion", [](FrameHarness& h) { h.app.buzz_complete_open = true; },
         buzz_complete, [&](FrameHarness& h) { return h.find_field("completed_by", buzz_complete); }},
        {"a tooltip over the source list",
         [](FrameHarness& h) {
             // The first row's chip: the tooltip lies over the rows below.
             const DrawnItem* chip = h.find("M 1.01 L", "##sources_column");
             ASSERT_TRUE(chip);
             h.move_to(ImVec2((chip->min.x + chip->max.x) / 2, (chip->min.y + chip->max.y) / 2));
         },
         "##Tooltip",
         [](FrameHarness& h) {
             for (const DrawnItem& item : h.drawn())
                 if (item.kind == DrawnKind::Tooltip) return &item;
             return static_cast<const DrawnItem*>(nullptr);
         }},
    };
    for (const ThemeMode look : {ThemeMode::Light, ThemeMode::Dark}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (look == ThemeMode::Light ? " (light)" : " (dark)"));
            FrameHarness h;
            h.app.theme_mode = look;
            apply_theme(h.app);
            busy_editor(h.app);
            h.frame();
            c.open(h);
            h.frame();
            h.frame();
            const DrawnItem* spot = c.spot(h);
            ASSERT_TRUE(spot);
            // A point of the spot with an editor widget beneath it.
            std::optional<ImVec2> p;
            for (const DrawnItem& item : h.drawn())
                if (item.window.find("##central_panel") != std::string::npos)
                    if (const std::optional<ImVec2> common = middle_of_overlap(item, *spot)) p = common;
            ASSERT_TRUE(p) << "the fixture puts editor widgets under the spot";
            EXPECT_TRUE(covered_opaquely(c.window, *p));
        }
    }
}

}  // namespace
}  // namespace tarrow
