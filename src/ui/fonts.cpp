// Every font of the program comes from data compiled into the binary, so the
// window looks the same on every machine and needs no font files at run time.
#include "ui/fonts.h"

#include "ui/embedded_data.h"

namespace tarrow {

namespace {

Fonts g_fonts;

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

void merge_icons(ImFontAtlas& atlas, float size) {
    ImFontConfig config;
    config.MergeMode = true;
    config.PixelSnapH = true;
    config.GlyphOffset = ImVec2(0.0f, kIconOffsetY);
    add_embedded(atlas, embedded::material_icons(), size, kIconRanges, config);
}

}  // namespace

void load_fonts(ImFontAtlas& atlas) {
    atlas.Clear();

    // The first font added is the default font of every window.
    Fonts loaded;
    loaded.text = add_embedded(atlas, embedded::dejavu_sans(), kTextSize, kTextRanges);
    merge_icons(atlas, kTextSize);
    loaded.bold = add_embedded(atlas, embedded::dejavu_sans_bold(), kTextSize, kEmphasisRanges);
    loaded.italic = add_embedded(atlas, embedded::dejavu_sans_oblique(), kTextSize, kEmphasisRanges);
    loaded.mono = add_embedded(atlas, embedded::dejavu_sans_mono(), kTextSize, kTextRanges);
    merge_icons(atlas, kTextSize);
    loaded.heading = add_embedded(atlas, embedded::dejavu_sans(), kHeadingSize, kEmphasisRanges);
    loaded.small = add_embedded(atlas, embedded::dejavu_sans(), kSmallSize, kTextRanges);
    merge_icons(atlas, kSmallSize);

    atlas.Build();
    g_fonts = loaded;
}

const Fonts& fonts() { return g_fonts; }

}  // namespace tarrow
