#pragma once
// Every font of the program, loaded in one place from data embedded into the
// binary, kept in named members.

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

// Builds the font atlas and fills the members; the first font added is the
// default font. The members point into that atlas.
void load_fonts(ImFontAtlas& atlas);
const Fonts& fonts();

}  // namespace tarrow
