#pragma once
// UTF-8: the one decoder and encoder that the writer, the screen texts and
// the checks on outside text share.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarrow {

// Decodes the well-formed sequence at text[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF) into `cp` and returns its length; 0
// when the bytes there are not one.
size_t decode_utf8(std::string_view text, size_t i, char32_t& cp);

bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text: each byte that starts no well-formed sequence
// becomes U+FFFD.
std::string valid_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t cp);

}  // namespace tarrow
