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

// Gives the backgrounds of windows, dialogs and popups (menus, combo lists,
// tooltips) full opacity, keeping their colour: the toolkit's own looks let
// what lies behind show through, and editor text under a dialog's empty
// field reads as if the field held it.
void make_window_backgrounds_opaque(ImVec4 (&colors)[ImGuiCol_COUNT]);

}  // namespace tarrow
