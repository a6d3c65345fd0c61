#pragma once
// Material Icons glyphs used in the program's captions, taken by code point from
// the icon font merged into the text fonts.

#include <cstdint>
#include <string>

#include "model/utf8.h"

namespace tarrow {

namespace icon {
inline constexpr char32_t check_circle = 0xE86C;
inline constexpr char32_t warning = 0xE002;
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t volume_up = 0xE050;
inline constexpr char32_t route = 0xEACD;
inline constexpr char32_t dialpad = 0xE0BC;
inline constexpr char32_t arrow_forward = 0xE5C8;
inline constexpr char32_t cancel = 0xE5C9;
inline constexpr char32_t refresh = 0xE5D5;
inline constexpr char32_t assignment = 0xE85D;
inline constexpr char32_t exit_to_app = 0xE879;
inline constexpr char32_t headphones = 0xF01F;
inline constexpr char32_t expand_less = 0xE5CE;
inline constexpr char32_t expand_more = 0xE5CF;
inline constexpr char32_t add = 0xE145;
inline constexpr char32_t edit = 0xE3C9;
inline constexpr char32_t tag = 0xE9EF;
inline constexpr char32_t block = 0xE14B;
inline constexpr char32_t visibility = 0xE8F4;
inline constexpr char32_t delete_bin = 0xE872;  // the font's "delete"
inline constexpr char32_t videocam = 0xE04B;
inline constexpr char32_t check = 0xE5CA;
inline constexpr char32_t sort = 0xE164;
inline constexpr char32_t palette = 0xE40A;
inline constexpr char32_t arrow_upward = 0xE5D8;
inline constexpr char32_t arrow_downward = 0xE5DB;
}  // namespace icon

// The UTF-8 form of one code point.
inline std::string icon_to_string(char32_t cp) {
    std::string out;
    append_utf8(out, cp);
    return out;
}

// Where a text that opens with an icon goes. The window draws the icon
// font's glyph; files for other programs (reports, workbooks) hold plain
// Unicode, since their readers have no such font and show a private-use code
// point as an unknown glyph.
enum class GlyphForm { Window, Plain };

// The ordinary character that stands for an icon in files; 0 for an icon
// that has none and is left out there.
constexpr char32_t plain_counterpart(char32_t glyph) {
    switch (glyph) {
        case icon::warning: return U'\u26A0';  // WARNING SIGN
        default: return 0;
    }
}

// An icon and the blank after it, opening a text: the glyph in the window's
// form, its plain counterpart in the plain form; nothing in the plain form
// for an icon without counterpart, so the text then starts at its words.
inline std::string icon_prefix(char32_t glyph, GlyphForm form) {
    const char32_t shown = form == GlyphForm::Window ? glyph : plain_counterpart(glyph);
    if (shown == 0) return {};
    std::string out = icon_to_string(shown);
    out += ' ';
    return out;
}

}  // namespace tarrow
