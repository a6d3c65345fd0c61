/*
 * Decodes, checks, repairs and encodes UTF-8. One strict decoder judges every multi-byte sequence;
 * the check and the repair step forward by the length it returns and take 0 as the sign of a
 * malformed spot.
 */
#include "model/utf8.h"

#include <cstdint>

namespace tarrow {

size_t decode_utf8(std::string_view text, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
    // Reads text[i] at once, so the caller must keep i below the text size.
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t length = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t value = 0;
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes; none is a
    // valid lead, so they end in the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;       // overlong
        else if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;       // overlong
        else if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before any further byte is read: a sequence cut off by the end of the text stops
    // here.
    if (length > text.size() - i) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(k) & 0x3F);
    }
    cp = value;
    return length;
}

bool is_valid_utf8(std::string_view bytes) {
    // Plain pointers: whole project files pass here, and this loop stays
    // quick also in unoptimised builds.
    const char* const data = bytes.data();
    const size_t size = bytes.size();
    size_t i = 0;
    char32_t cp;
    while (i < size) {
        if (static_cast<uint8_t>(data[i]) < 0x80) {  // ASCII runs are the common case
            ++i;
            continue;
        }
        const size_t length = decode_utf8(bytes, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp;
        const size_t length = decode_utf8(bytes, i, cp);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so valid text after a broken sequence survives: E2 82 41
            // becomes two U+FFFD and "A".
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    // The limits follow the payload of each form: 7, 11, 16 and 21 bits. The range of `cp` is not
    // checked, so surrogates and values above U+10FFFF are the caller's to keep out.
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
}

}  // namespace tarrow
