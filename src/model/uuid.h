#pragma once
// Version-4 UUIDs: generation and the text forms of the project file.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "records.h"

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

}  // namespace tarrow
