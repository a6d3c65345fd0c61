/*
 * Makes random version-4 UUIDs and converts them to and from text. Writing and reading both walk
 * the 16 bytes in order, with hyphens before bytes 4, 6, 8 and 10, so text written here reads back
 * as the same id. The reader chooses the form by length alone, then strips braces or prefix before
 * the digits are decoded.
 */
#include "model/uuid.h"

#include <uuid/uuid.h>

#include <cstring>

namespace tarrow {

Uuid new_uuid_v4() {
    uuid_t raw;
    uuid_generate_random(raw);
    Uuid id;
    std::memcpy(id.bytes.data(), raw, 16);
    // libuuid already sets these; state them so the form never depends on it.
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10, the variant: 0xFF becomes 0xBF.
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

UuidText uuid_text(const Uuid& id) {
    static constexpr char hex[] = "0123456789abcdef";
    UuidText text;
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text[pos++] = '-';
        text[pos++] = hex[id.bytes[i] >> 4];
        text[pos++] = hex[id.bytes[i] & 0x0F];
    }
    return text;
}

std::string uuid_to_string(const Uuid& id) {
    const UuidText text = uuid_text(id);
    return std::string(text.data(), text.size());
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Does no bounds checks: the caller must pass exactly 36 characters when hyphenated, else 32.
std::optional<Uuid> parse_digits(std::string_view text, bool hyphenated) {
    Uuid id;
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        int hi = hex_value(text[pos]);
        int lo = hex_value(text[pos + 1]);
        // Tested before the shift, since -1 marks a character that is no hex digit, such as a
        // misplaced hyphen.
        if (hi < 0 || lo < 0) return std::nullopt;
        id.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
        pos += 2;
    }
    return id;
}

}  // namespace

std::optional<Uuid> parse_uuid(std::string_view text) {
    switch (text.size()) {
        case 32: return parse_digits(text, false);
        case 36: return parse_digits(text, true);
        case 38:
            if (text.front() != '{' || text.back() != '}') return std::nullopt;
            return parse_digits(text.substr(1, 36), true);
        case 45:
            if (text.substr(0, 9) != "urn:uuid:") return std::nullopt;
            return parse_digits(text.substr(9), true);
        default: return std::nullopt;
    }
}

}  // namespace tarrow
