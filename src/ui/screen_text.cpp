#include "ui/screen_text.h"

#include <algorithm>
#include <cstdint>

#include "model/utf8.h"

namespace tarrow {

namespace {

// Icon-font code points that stand in for the emoji and symbols of the texts.
constexpr GlyphReplacement kReplacements[] = {
    {U'\u23ED', 0xE044},      // ⏭ -> skip_next
    {U'\u2705', 0xE834},      // ✅ -> check_box
    {U'\u274C', 0xE5CD},      // ❌ -> close
    {U'\U0001F319', 0xE51C},  // 🌙 -> dark_mode
    {U'\U0001F4A1', 0xE0F0},  // 💡 -> lightbulb
    {U'\U0001F4CB', 0xE14F},  // 📋 -> content_paste
    {U'\U0001F4DC', 0xEA3E},  // 📜 -> history_edu
    {U'\U0001F4E1', 0xE8BF},  // 📡 -> settings_input_antenna
    {U'\U0001F504', 0xE627},  // 🔄 -> sync
    {U'\U0001F507', 0xE04F},  // 🔇 -> volume_off
    {U'\U0001F50D', 0xE8B6},  // 🔍 -> search
    {U'\U0001F512', 0xE897},  // 🔒 -> lock
    // Zero-width characters that shape emoji elsewhere and draw as boxes here.
    {U'\u200D', 0},  // zero width joiner
    {U'\uFE0E', 0},  // text presentation selector
    {U'\uFE0F', 0},  // emoji presentation selector
};

constexpr char32_t kReplacementCharacter = 0xFFFD;


}  // namespace

std::span<const GlyphReplacement> glyph_replacements() { return kReplacements; }

std::string screen_text(std::string_view text) {
    // Most captions are plain ASCII: nothing to map.
    const auto first_non_ascii =
        std::find_if(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    if (first_non_ascii == text.end()) return std::string(text);

    std::string out;
    out.reserve(text.size());
    size_t i = static_cast<size_t>(first_non_ascii - text.begin());
    out.append(text.substr(0, i));
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t length = decode_utf8(text, i, cp);
        if (length == 0) {
            // Not UTF-8: the toolkit shows its own fallback for the byte.
            out += text[i++];
            continue;
        }
        const auto* entry = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                         [cp](const GlyphReplacement& r) { return r.from == cp; });
        if (entry != std::end(kReplacements)) {
            if (entry->to != 0) append_utf8(out, entry->to);
        } else if (cp > 0xFFFF) {
            // Beyond what the toolkit's characters can hold: a visible
            // replacement rather than a silent wrong glyph.
            append_utf8(out, kReplacementCharacter);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace tarrow
