// Every font of the program comes from data compiled into the binary, so the
// window looks the same on every machine and needs no font files at run time.
#include "ui/fonts.h"

#include "ui/embedded_data.h"

namespace tarrow {

namespace {

constexpr float kTextSize = 16.0f;
constexpr float kHeadingSize = 24.0f;
constexpr float kSmallSize = 13.0f;

// What the program's texts and the names people type need: Latin with its
// extensions, punctuation, currency, letter-like symbols, arrows, operators,
// technical symbols, box drawing, geometric shapes, the common symbols and
// dingbats, and the replacement character. Characters these fonts lack are
// mapped by screen_text() to icons.
constexpr ImWchar kTextRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and -B
    0x2000, 0x206F,  // general punctuation: dashes, bullet, ellipsis
    0x20A0, 0x20CF,  // currency
    0x2100, 0x214F,  // letter-like symbols
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators
    0x2300, 0x23FF,  // technical symbols
    0x2500, 0x25FF,  // box drawing, blocks, geometric shapes
    0x2600, 0x27BF,  // symbols and dingbats
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

// Bold and italic set headings and emphasis: letters, punctuation, arrows.
constexpr ImWchar kEmphasisRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and -B
    0x2000, 0x206F,  // general punctuation
    0x20A0, 0x20CF,  // currency
    0x2190, 0x21FF,  // arrows
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

// The icon font keeps its glyphs in the private-use area.
constexpr ImWchar kIconRanges[] = {0xE000, 0xF8FF, 0};

// Icons are drawn a little lower than they are designed so that they sit on
// the line of the text rather than above it.
constexpr float kIconOffsetY = 2.0f;

ImFont* add_embedded(ImFontAtlas& atlas, embedded::Bytes data, float size, const ImWchar* ranges,
                     ImFontConfig config = ImFontConfig()) {
    // The bytes are compiled into the binary: the atlas only reads them and
    // must not free them.
    config.FontDataOwnedByAtlas = false;
    void* bytes = const_cast<unsigned char*>(data.data());
    return atlas.AddFontFromMemoryTTF(bytes, static_cast<int>(data.size()), size, &config, ranges);
}

// The fonts in the atlas's order; icons merge into the font before them and
// add none.
constexpr int kFontCount = 6;

void merge_icons(ImFontAtlas& atlas, float size, float scale) {
    ImFontConfig config;
    config.MergeMode = true;
    config.PixelSnapH = true;
    config.GlyphOffset = ImVec2(0.0f, kIconOffsetY * scale);
    add_embedded(atlas, embedded::material_icons(), size, kIconRanges, config);
}

}  // namespace

void load_fonts(ImFontAtlas& atlas, float scale) {
    atlas.Clear();

    // The first font added is the default font of every window; fonts()
    // finds them in this order.
    const float text = kTextSize * scale;
    const float small = kSmallSize * scale;
    add_embedded(atlas, embedded::dejavu_sans(), text, kTextRanges);
    merge_icons(atlas, text, scale);
    add_embedded(atlas, embedded::dejavu_sans_bold(), text, kEmphasisRanges);
    add_embedded(atlas, embedded::dejavu_sans_oblique(), text, kEmphasisRanges);
    add_embedded(atlas, embedded::dejavu_sans_mono(), text, kTextRanges);
    merge_icons(atlas, text, scale);
    add_embedded(atlas, embedded::dejavu_sans(), kHeadingSize * scale, kEmphasisRanges);
    add_embedded(atlas, embedded::dejavu_sans(), small, kTextRanges);
    merge_icons(atlas, small, scale);

    atlas.Build();
}

Fonts fonts() {
    if (!ImGui::GetCurrentContext()) return {};
    const ImGuiIO& io = ImGui::GetIO();
    const ImVector<ImFont*>& loaded = io.Fonts->Fonts;
    if (loaded.Size == 0) return {};
    if (loaded.Size != kFontCount) {
        ImFont* font = io.FontDefault ? io.FontDefault : loaded[0];
        return Fonts{font, font, font, font, font, font};
    }
    return Fonts{.text = loaded[0], .bold = loaded[1], .italic = loaded[2], .mono = loaded[3],
                 .heading = loaded[4], .small = loaded[5]};
}

float font_scale(const ImFontAtlas& atlas) {
    if (atlas.Fonts.Size != kFontCount || atlas.ConfigData.empty()) return 1.0f;
    return atlas.ConfigData[0].SizePixels / kTextSize;
}

}  // namespace tarrow
