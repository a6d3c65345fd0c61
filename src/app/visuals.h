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

}  // namespace tarrow
