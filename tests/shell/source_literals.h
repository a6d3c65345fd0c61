/*
 * Scans source text once from left to right, consuming one token per turn of the loop in
 * string_literals and keeping only string literals. Escapes go to decode_escape, which shares the
 * scan index and leaves it on the last character it used, so the caller's own increment moves past
 * it. Two flags carry context between tokens: one tells whether a # can start a directive, the
 * other whether the next literal continues the last. Macros are not expanded and conditional
 * blocks are not evaluated, so literals in disabled branches are found too.
 */
#pragma once
// Reads the string literals out of C++ source text, as the compiler would see
// them: comments and #include lines skipped, adjacent literals joined, escape
// sequences decoded to UTF-8 bytes. Used to check every text of the program.

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/utf8.h"

namespace tarrow::test {

struct SourceLiteral {
    // Counted from 1; adjacent literals joined into one keep the line of the first piece.
    int line = 0;       // line of the literal's opening quote
    std::string bytes;  // decoded contents
};

namespace detail {

using tarrow::append_utf8;

inline bool is_ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Decodes the escape sequence after the backslash at src[i]; leaves i on its last character.
inline void decode_escape(std::string_view src, size_t& i, std::string& out) {
    if (i + 1 >= src.size()) return;
    const char c = src[++i];
    // Reads at most max digits by looking one ahead, so i ends on the last digit. Without any
    // digit the value is 0.
    const auto hex_digits = [&](size_t max) {
        uint32_t value = 0;
        size_t n = 0;
        while (n < max && i + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[i + 1]))) {
            const char d = src[++i];
            value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                                                                               : std::tolower(d) - 'a' + 10);
            ++n;
        }
        return value;
    };
    switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        // \x has no length limit in C++, so all following hex digits belong to it and the low byte
        // is kept: \x41 gives 'A'.
        case 'x': out += static_cast<char>(hex_digits(SIZE_MAX) & 0xFF); break;
        case 'u': append_utf8(out, hex_digits(4)); break;
        case 'U': append_utf8(out, hex_digits(8)); break;
        default:
            if (c >= '0' && c <= '7') {
                // Octal takes up to three digits, the first already read: \101 goes 1, 8, 65,
                // which is 'A'. \0 comes through here as well.
                uint32_t value = static_cast<uint32_t>(c - '0');
                for (int n = 0; n < 2 && i + 1 < src.size() && src[i + 1] >= '0' && src[i + 1] <= '7'; ++n) {
                    value = value * 8 + static_cast<uint32_t>(src[++i] - '0');
                }
                out += static_cast<char>(value & 0xFF);
            } else {
                out += c;  // \" \' \\ \?
            }
    }
}

}  // namespace detail

inline std::vector<SourceLiteral> string_literals(std::string_view src) {
    std::vector<SourceLiteral> found;
    int line = 1;
    bool at_line_start = true;    // only whitespace so far on this line
    bool join_next = false;       // nothing but blanks and comments since the last literal
    size_t i = 0;
    const auto next_line = [&] {
        ++line;
        at_line_start = true;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            next_line();
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (src.substr(i, 2) == "//") {
            while (i < src.size() && src[i] != '\n') ++i;
            continue;
        }
        if (src.substr(i, 2) == "/*") {
            const size_t end = src.find("*/", i + 2);
            const size_t stop = end == std::string_view::npos ? src.size() : end + 2;
            for (; i < stop; ++i) {
                // Leaves at_line_start alone: a comment stands for a blank, so a # after it opens
                // a directive only if nothing but blanks came before the comment.
                if (src[i] == '\n') ++line;
            }
            continue;
        }
        // Only #include lines are skipped whole; other directives are scanned on, so a literal
        // inside a #define is found.
        if (at_line_start && c == '#') {
            size_t k = i + 1;
            while (k < src.size() && (src[k] == ' ' || src[k] == '\t')) ++k;
            if (src.substr(k, 7) == "include") {
                while (i < src.size() && src[i] != '\n') ++i;
                continue;
            }
        }
        at_line_start = false;

        // Identifiers, which may be the prefix of a literal (u8, L, R, u8R, ...).
        std::string_view prefix;
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t k = i;
            while (k < src.size() && detail::is_ident(src[k])) ++k;
            prefix = src.substr(i, k - i);
            const bool literal_prefix = prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L" ||
                                        prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" ||
                                        prefix == "LR";
            if (!(literal_prefix && k < src.size() && (src[k] == '"' || src[k] == '\''))) {
                i = k;
                // A name between two literals, such as a format macro, keeps them apart as two
                // entries.
                join_next = false;
                continue;
            }
            i = k;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number, digit separators and exponent signs included.
            ++i;
            // Separators are consumed here because the apostrophe in 1'000 would otherwise open a
            // character literal.
            while (i < src.size() && (detail::is_ident(src[i]) || src[i] == '.' || src[i] == '\'' ||
                                      ((src[i] == '+' || src[i] == '-') &&
                                       std::string_view("eEpP").find(src[i - 1]) != std::string_view::npos))) {
                ++i;
            }
            join_next = false;
            continue;
        }

        // Skipped as a unit so that '"' doesn't open a string; a backslash takes its next
        // character along, so '\'' ends at the right quote.
        if (src[i] == '\'') {
            ++i;
            while (i < src.size() && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            ++i;
            join_next = false;
            continue;
        }
        if (src[i] != '"') {
            ++i;
            join_next = false;
            continue;
        }

        SourceLiteral literal{line, {}};
        if (!prefix.empty() && prefix.back() == 'R') {
            const size_t open = src.find('(', i);
            if (open == std::string_view::npos) break;  // not a raw string after all: end of the text
            // For R"x(a)x" this builds )x", the only sequence that ends the literal; quotes and
            // backslashes before it are plain content.
            std::string delimiter(1, ')');
            delimiter.append(src.substr(i + 1, open - i - 1));
            delimiter.push_back('"');
            const size_t close = src.find(delimiter, open);
            const size_t end = close == std::string_view::npos ? src.size() : close;
            literal.bytes = std::string(src.substr(open + 1, end - open - 1));
            for (char b : literal.bytes) {
                if (b == '\n') ++line;
            }
            i = end + delimiter.size();
        } else {
            ++i;
            while (i < src.size() && src[i] != '"' && src[i] != '\n') {
                if (src[i] == '\\') {
                    detail::decode_escape(src, i, literal.bytes);
                } else {
                    literal.bytes += src[i];
                }
                ++i;
            }
            ++i;
        }
        // Each piece is decoded before joining, as C++ does: "\x4" "1" gives the bytes 04 and 31,
        // not 'A'.
        if (join_next && !found.empty()) {
            found.back().bytes += literal.bytes;
        } else {
            found.push_back(std::move(literal));
        }
        join_next = true;
    }
    return found;
}

}  // namespace tarrow::test
