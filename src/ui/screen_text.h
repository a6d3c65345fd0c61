#pragma once
// The one place where texts meet the fonts: characters the embedded fonts
// cannot draw as they are (everything above U+FFFF, which this build of the
// toolkit cannot hold, and a few symbols the text font lacks) are mapped to
// glyphs the program embeds. Texts in the code stay as the program words
// them; drawing code passes captions through screen_text().

#include <span>
#include <string>
#include <string_view>

namespace tarrow {

std::string screen_text(std::string_view text);

// One entry of the mapping: `to` is the code point drawn instead of `from`,
// 0 when the character is dropped (invisible joiners and selectors).
struct GlyphReplacement {
    char32_t from;
    char32_t to;
};
std::span<const GlyphReplacement> glyph_replacements();

}  // namespace tarrow
