#pragma once
// Every font of the program, loaded in one place from data embedded into the
// binary, named by its use.

#include <imgui.h>

namespace tarrow {

struct Fonts {
    ImFont* text = nullptr;    // proportional text with the icon font merged in
    ImFont* bold = nullptr;
    ImFont* italic = nullptr;
    ImFont* mono = nullptr;    // monospace with the icon font merged in
    ImFont* heading = nullptr;  // larger text for headings
    ImFont* small = nullptr;    // smaller text with the icon font merged in
};

// Builds the font atlas anew with every font of the program, rasterised at
// `scale` times its size in points (see ui/scale.h); the first font is the
// default font.
void load_fonts(ImFontAtlas& atlas, float scale = 1.0f);
// The fonts of the current toolkit context's atlas. An atlas that
// load_fonts did not fill gives its default font for every member.
Fonts fonts();
// The scale the atlas's fonts were rasterised at; 1 for an atlas that
// load_fonts did not fill.
float font_scale(const ImFontAtlas& atlas);

}  // namespace tarrow
