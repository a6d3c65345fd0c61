#pragma once
// Version-4 UUIDs: generation and the text forms of the project file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace tarrow {

// A random version-4 UUID from the operating system's random source.
Uuid new_uuid_v4();

// 36 lower-case characters in the groups 8-4-4-4-12.
using UuidText = std::array<char, 36>;
UuidText uuid_text(const Uuid& id);
std::string uuid_to_string(const Uuid& id);

// Accepts 32 hex digits, the hyphenated form, the hyphenated form in braces,
// or the hyphenated form after "urn:uuid:"; digits in either case.
std::optional<Uuid> parse_uuid(std::string_view text);

struct UuidHash {
    size_t operator()(const Uuid& id) const noexcept {
        uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) a = a << 8 | id.bytes[i];
        for (int i = 8; i < 16; ++i) b = b << 8 | id.bytes[i];
        return static_cast<size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};

}  // namespace tarrow
