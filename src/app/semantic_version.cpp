/*
 * Parses version text strictly from left to right and ranks the parsed results.
 * parse_semantic_version moves one cursor through three read_number calls, then cuts the remainder
 * at the first plus and gives each half to read_identifiers. The first failure ends the parse, and
 * its message travels up through the shared error string. compare_versions leans on what parsing
 * enforces: numeric pre-release identifiers carry no leading zeros, which lets compare_identifiers
 * rank them without converting them to integers.
 */
#include "app/semantic_version.h"

#include <algorithm>
#include <limits>

namespace tarrow {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// The empty check is needed because std::all_of is true for an empty range.
bool all_digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_digit); }

// One numeric part at `pos`: digits without a leading zero, within 64 bits.
bool read_number(std::string_view text, size_t& pos, uint64_t& out, std::string& error) {
    const size_t start = pos;
    out = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        const auto digit = static_cast<uint64_t>(text[pos] - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. With out at
        // 1844674407370955161, a digit 5 still fits (it gives exactly the 64-bit maximum), while a
        // 6 lowers the limit to 1844674407370955160 and is refused.
        if (out > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            error = "number too large";
            return false;
        }
        out = out * 10 + digit;
        ++pos;
    }
    if (pos == start) {
        error = pos < text.size() ? std::string("unexpected character '") + text[pos] + "'" : "unexpected end of input";
        return false;
    }
    // A lone "0" is fine; "01" is refused.
    if (pos - start > 1 && text[start] == '0') {
        error = "number has a leading zero";
        return false;
    }
    return true;
}

// Dot-separated identifiers of the pre-release (numeric_rules: numbers
// without leading zeros) or build part.
bool read_identifiers(std::string_view part, bool numeric_rules, std::vector<std::string>& out, std::string& error) {
    while (true) {
        const size_t dot = part.find('.');
        const std::string_view id = part.substr(0, dot);
        if (id.empty()) {
            error = "empty identifier";
            return false;
        }
        for (char c : id) {
            if (!is_identifier_char(c)) {
                error = std::string("unexpected character '") + c + "'";
                return false;
            }
        }
        // Applies to wholly numeric identifiers: "0" and "0a" pass, "01" does not. Build parts
        // skip this, so "+001" is accepted.
        if (numeric_rules && all_digits(id) && id.size() > 1 && id[0] == '0') {
            error = "number has a leading zero";
            return false;
        }
        out.emplace_back(id);
        // A trailing dot does not end the loop here: "rc." leaves an empty remainder, which the
        // next round reports as an empty identifier.
        if (dot == std::string_view::npos) return true;
        part.remove_prefix(dot + 1);
    }
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b) {
    const bool a_num = all_digits(a);
    const bool b_num = all_digits(b);
    if (a_num && b_num) {
        // Compared as text, so numbers beyond 64 bits still rank correctly. The longer one is
        // larger ("9" before "10"), and at equal length text order is numeric order.
        if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros
        return a.compare(b) <=> 0;
    }
    // A numeric identifier ranks below one with letters or hyphens: "1" before "alpha".
    if (a_num != b_num) return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion v;
    std::string error;
    size_t pos = 0;
    if (text.empty()) return Error{"empty string, expected a semver version"};
    if (!read_number(text, pos, v.major, error)) return Error{error};
    if (pos >= text.size() || text[pos] != '.') return Error{"expected MAJOR.MINOR.PATCH"};
    ++pos;
    if (!read_number(text, pos, v.minor, error)) return Error{error};
    if (pos >= text.size() || text[pos] != '.') return Error{"expected MAJOR.MINOR.PATCH"};
    ++pos;
    if (!read_number(text, pos, v.patch, error)) return Error{error};

    std::string_view rest = text.substr(pos);
    // The plus is looked for before the hyphen because a build part may hold hyphens itself:
    // "1.0.0+a-b" has no pre-release. Without a plus, npos makes `pre` the whole remainder.
    const size_t plus = rest.find('+');
    std::string_view pre = rest.substr(0, plus);
    if (!pre.empty()) {
        if (pre.front() != '-') return Error{std::string("unexpected character '") + pre.front() + "'"};
        if (!read_identifiers(pre.substr(1), true, v.pre_release, error)) return Error{"in the pre-release part: " + error};
    }
    if (plus != std::string_view::npos) {
        // The list serves only to validate; the build part is kept as one undivided string.
        std::vector<std::string> build;
        if (!read_identifiers(rest.substr(plus + 1), false, build, error)) return Error{"in the build part: " + error};
        v.build = std::string(rest.substr(plus + 1));
    }
    return v;
}

std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b) {
    if (auto c = a.major <=> b.major; c != 0) return c;
    if (auto c = a.minor <=> b.minor; c != 0) return c;
    if (auto c = a.patch <=> b.patch; c != 0) return c;
    // A release ranks above its pre-releases.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // With equal shared identifiers the longer list wins: "alpha" comes before "alpha.1".
    const size_t n = std::min(a.pre_release.size(), b.pre_release.size());
    for (size_t i = 0; i < n; ++i)
        if (auto c = compare_identifiers(a.pre_release[i], b.pre_release[i]); c != 0) return c;
    return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace tarrow
