// Placeholder until the embedded fonts land: the toolkit's own font.
#include "app/fonts.h"

namespace tarrow {

namespace {
Fonts g_fonts;
}

void load_fonts(ImGuiIO& io) {
    ImFont* f = io.Fonts->AddFontDefault();
    g_fonts = Fonts{f, f, f, f};
}

const Fonts& fonts() { return g_fonts; }

}  // namespace tarrow
