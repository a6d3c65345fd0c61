#pragma once
// Colours that depend on whether the current look is dark or light.

#include <imgui.h>

#include <cstdint>

namespace tarrow {

// True when the current ImGui style has a dark window background.
bool visuals_are_dark();
// The same for a look's colours.
bool look_is_dark(const ImVec4 (&colors)[ImGuiCol_COUNT]);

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

// The three kinds of text, each a step further from the window background:
// normal text (labels, hover texts, headings: what does not react to input),
// the captions of widgets that do (buttons, menus, fields, check boxes,
// combo boxes, window titles), and strong text, which stands out from both.
inline constexpr LookColor kNormalTextColor{0x8C8C8C, 0x505050};
inline constexpr LookColor kWidgetTextColor{0xC8C8C8, 0x282828};
inline constexpr LookColor kStrongTextColor{0xFFFFFF, 0x000000};

// The colour of normal text where it is drawn: a colour that the caller has
// set for the text around it (a pushed ImGuiCol_Text), else the look's.
ImVec4 normal_text_color();
// The look's strong text colour.
ImVec4 strong_text_color();

// Gives a look the text colour of its widgets: the toolkit draws the
// captions of buttons, menus, fields and window titles in the style's text
// colour, while labels take normal_text_color().
void set_widget_text_color(ImVec4 (&colors)[ImGuiCol_COUNT]);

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
