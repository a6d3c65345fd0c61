#pragma once
// A text with a number in decimal between two fixed parts ("(3 groups)",
// "CH12"), built by appending: GCC 12 warns falsely (-Wrestrict) on some
// chains of `"literal" + std::to_string(n)` in optimised builds.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarrow {

inline std::string number_text(std::string_view before, uint64_t n, std::string_view after = {}) {
    std::string text(before);
    text += std::to_string(n);
    text += after;
    return text;
}

}  // namespace tarrow
