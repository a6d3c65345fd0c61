#pragma once
// Material Icons glyphs used in the shell's captions, taken by code point from
// the icon font merged into the text fonts.

#include <cstdint>
#include <string>

namespace tarrow {

namespace icon {
inline constexpr char32_t check_circle = 0xE86C;
inline constexpr char32_t warning = 0xE002;
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t volume_up = 0xE050;
inline constexpr char32_t route = 0xEACD;
inline constexpr char32_t dialpad = 0xE0BC;
}  // namespace icon

// The UTF-8 form of one code point.
inline std::string icon_to_string(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace tarrow
