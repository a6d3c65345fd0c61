#pragma once
// Colours that depend on whether the current look is dark or light.

#include <imgui.h>

#include <cstdint>

namespace tarrow {

// True when the current ImGui style has a dark window background.
bool visuals_are_dark();

// An opaque colour from 0xRRGGBB.
ImVec4 rgb(uint32_t hex);

// The first colour in a dark look, the second in a light one.
ImVec4 dark_or_light(uint32_t dark, uint32_t light);

// A colour given for each look, as 0xRRGGBB.
struct LookColor {
    uint32_t dark;
    uint32_t light;
};

// The colour of the current look.
ImVec4 look_color(LookColor color);

// Texts in a bright colour of their own in the dark look. The light look
// draws a darker shade of the same hue, which reads on its window background
// (0xF0F0F0) at a contrast ratio of 4.5:1 or more.
// The heading of the routing check's list of issues.
inline constexpr LookColor kRoutingIssuesHeadingColor{0xFFFF00, 0x707000};
// The line under a Buzz Out summary whose assignments are all verified.
inline constexpr LookColor kAllVerifiedColor{0x00FF00, 0x007800};
// The second line of a matrix row label, under the source's kind and name.
inline constexpr LookColor kRowLabelSecondLineColor{0xFFFFFF, 0x505050};

// Gives the backgrounds of windows, dialogs and popups (menus, combo lists,
// tooltips) full opacity, keeping their colour: the toolkit's own looks let
// what lies behind show through, and editor text under a dialog's empty
// field reads as if the field held it.
void make_window_backgrounds_opaque(ImVec4 (&colors)[ImGuiCol_COUNT]);

}  // namespace tarrow
