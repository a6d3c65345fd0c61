#pragma once
// Semantic versions (MAJOR.MINOR.PATCH, an optional "-" pre-release and "+"
// build part) and their precedence: a pre-release comes before its release,
// build parts do not count.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/result.h"

namespace tarrow {

struct SemanticVersion {
    uint64_t major = 0;
    uint64_t minor = 0;
    uint64_t patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers
    std::string build;
};

// The error text says what is wrong, e.g. "unexpected character 'x'".
Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence; versions that differ only in their build part are equal.
std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace tarrow
