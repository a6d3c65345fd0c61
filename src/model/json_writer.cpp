#include "model/json_writer.h"

#include <array>
#include <charconv>

namespace tarrow::json {

namespace {

// 0: copied as it is; 1: escaped; 2: first byte of a multi-byte sequence.
constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 0x20; ++c) classes[c] = 1;
    classes['"'] = 1;
    classes['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) classes[c] = 2;
    return classes;
}
constexpr std::array<uint8_t, 256> kByteClass = make_byte_classes();

// Length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
size_t utf8_sequence_length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const size_t left = text.size() - i;
    const auto continuation = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(i + 1) || !continuation(i + 2)) return 0;
        const unsigned char second = byte(i + 1);
        if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
        if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
        const unsigned char second = byte(i + 1);
        if (lead == 0xF0 && second < 0x90) return 0;  // overlong
        if (lead == 0xF4 && second >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

bool append_escaped(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t run_start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const uint8_t cls = kByteClass[c];
        if (cls == 0) {
            ++i;
            continue;
        }
        if (cls == 2) {
            const size_t length = utf8_sequence_length(text, i);
            if (length == 0) return false;
            i += length;
            continue;
        }
        out.append(text.data() + run_start, i - run_start);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\t': out.append("\\t"); break;
            case '\n': out.append("\\n"); break;
            case '\f': out.append("\\f"); break;
            case '\r': out.append("\\r"); break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
                out.append(escaped, 6);
            }
        }
        ++i;
        run_start = i;
    }
    out.append(text.data() + run_start, text.size() - run_start);
    out.push_back('"');
    return true;
}

void Writer::newline_indent(int depth) {
    out_.push_back('\n');
    out_.append(static_cast<size_t>(depth) * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ > 0 && in_array_[depth_ - 1]) {
        if (has_members_[depth_ - 1]) out_.push_back(',');
        has_members_[depth_ - 1] = true;
        newline_indent(depth_);
    }
}

void Writer::open(char bracket) {
    before_value();
    out_.push_back(bracket);
    if (depth_ >= kMaxDepth) {
        // Nothing this program writes nests this deep.
        if (!failed_) error_ = "nesting too deep";
        failed_ = true;
        return;
    }
    in_array_[depth_] = bracket == '[';
    has_members_[depth_] = false;
    ++depth_;
}

void Writer::close(char bracket) {
    if (depth_ == 0) return;
    --depth_;
    if (has_members_[depth_]) newline_indent(depth_);
    out_.push_back(bracket);
}

void Writer::begin_object() { open('{'); }
void Writer::end_object() { close('}'); }
void Writer::begin_array() { open('['); }
void Writer::end_array() { close(']'); }

void Writer::key(std::string_view name) {
    if (depth_ > 0) {
        if (has_members_[depth_ - 1]) out_.push_back(',');
        has_members_[depth_ - 1] = true;
    }
    newline_indent(depth_);
    if (!append_escaped(out_, name) && !failed_) {
        failed_ = true;
        error_ = "invalid UTF-8 in a key";
    }
    out_.append(": ");
    after_key_ = true;
}

void Writer::string(std::string_view text) {
    before_value();
    if (!append_escaped(out_, text) && !failed_) {
        failed_ = true;
        error_ = "invalid UTF-8 in a text";
    }
}

void Writer::u64(uint64_t value) {
    before_value();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<size_t>(end - digits));
}

void Writer::boolean(bool value) {
    before_value();
    out_.append(value ? "true" : "false");
}

void Writer::null() {
    before_value();
    out_.append("null");
}

Status Writer::status() const {
    if (failed_) return Error{error_};
    return ok_status();
}

}  // namespace tarrow::json
