#include "model/json_writer.h"

#include <array>
#include <charconv>

#include "model/utf8.h"

namespace tarrow::json {

namespace {

// How a byte is written inside a JSON string: as itself (size 0), as a
// two-character escape, or as \u00xx.
struct Escape {
    std::array<char, 6> text;
    uint8_t size;
};

constexpr std::array<Escape, 256> make_escapes() {
    std::array<Escape, 256> escapes{};
    constexpr char hex[] = "0123456789abcdef";
    for (int c = 0; c < 0x20; ++c) escapes[c] = {{'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]}, 6};
    const auto two_characters = [&](char c, char letter) {
        escapes[static_cast<unsigned char>(c)] = {{'\\', letter}, 2};
    };
    two_characters('"', '"');
    two_characters('\\', '\\');
    two_characters('\b', 'b');
    two_characters('\t', 't');
    two_characters('\n', 'n');
    two_characters('\f', 'f');
    two_characters('\r', 'r');
    return escapes;
}
constexpr std::array<Escape, 256> kEscapes = make_escapes();

constexpr bool plain_bytes_are_not_escaped() {
    for (int c = 0; c < 0x100; ++c) {
        const char byte[1] = {static_cast<char>(c)};
        if (is_plain_text(std::string_view(byte, 1)) && kEscapes[c].size != 0) return false;
    }
    return true;
}
static_assert(plain_bytes_are_not_escaped());

// 0: copied as it is; 1: escaped; 2: first byte of a multi-byte sequence.
constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 0x100; ++c) classes[c] = kEscapes[c].size != 0 ? 1 : c >= 0x80 ? 2 : 0;
    return classes;
}
constexpr std::array<uint8_t, 256> kByteClass = make_byte_classes();

// How many bytes longer than itself a byte is written.
constexpr std::array<uint8_t, 256> make_extra_lengths() {
    std::array<uint8_t, 256> extra{};
    for (int c = 0; c < 0x100; ++c) extra[c] = kEscapes[c].size == 0 ? 0 : kEscapes[c].size - 1;
    return extra;
}
constexpr std::array<uint8_t, 256> kExtraLength = make_extra_lengths();

// The length of `text` as append_escaped writes it, quotes included.
uint64_t escaped_length(std::string_view text) {
    const uint8_t* const extra = kExtraLength.data();
    uint64_t length = text.size() + 2;
    for (const char c : text) length += extra[static_cast<unsigned char>(c)];
    return length;
}

}  // namespace

bool append_escaped(std::string& out, std::string_view text) {
    out.push_back('"');
    // Plain pointers and a plain table: texts run to hundreds of megabytes,
    // and this loop stays quick also in unoptimised builds.
    const uint8_t* const byte_class = kByteClass.data();
    const char* const data = text.data();
    const size_t size = text.size();
    size_t run_start = 0;
    size_t i = 0;
    while (i < size) {
        // A run of bytes written as they are.
        while (i < size && byte_class[static_cast<unsigned char>(data[i])] == 0) ++i;
        if (i == size) break;
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const uint8_t cls = byte_class[c];
        if (cls == 2) {
            char32_t cp;
            const size_t length = decode_utf8(text, i, cp);
            if (length == 0) return false;
            i += length;
            continue;
        }
        out.append(data + run_start, i - run_start);
        out.append(kEscapes[c].text.data(), kEscapes[c].size);
        ++i;
        run_start = i;
    }
    out.append(data + run_start, size - run_start);
    out.push_back('"');
    return true;
}

struct Writer::Text {
    std::string& out;
    void put(char c) const { out.push_back(c); }
    void put(std::string_view text) const { out.append(text); }
    void blanks(size_t count) const { out.append(count, ' '); }
    // False when the text is not valid UTF-8.
    bool escaped(std::string_view text) const { return append_escaped(out, text); }
};

struct Writer::Length {
    uint64_t& length;
    void put(char) const { ++length; }
    void put(std::string_view text) const { length += text.size(); }
    void blanks(size_t count) const { length += count; }
    bool escaped(std::string_view text) const {
        length += escaped_length(text);
        return true;
    }
};

// Counting runs in the public call itself and needs no frame; writing text
// is a call of its own, whose layout takes its values in registers. A
// layout is a function of the writer and where the text goes.
template <class Layout>
[[gnu::always_inline]] inline void Writer::emit(Layout layout) {
    if (!count_only_) return emit_text(layout);
    if (counted_ <= max_bytes_) layout(*this, Length{counted_});
}

template <class Layout>
[[gnu::noinline]] void Writer::emit_text(Layout layout) {
    if (out_.size() <= max_bytes_) layout(*this, Text{out_});
}

template <class Out>
void Writer::newline_indent(Out out, int depth) {
    out.put('\n');
    out.blanks(static_cast<size_t>(depth) * 2);
}

template <class Out>
void Writer::begin_member(Out out) {
    if (depth_ > 0) {
        if (has_members_[depth_ - 1]) out.put(',');
        has_members_[depth_ - 1] = true;
    }
    newline_indent(out, depth_);
    after_key_ = true;
}

template <class Out>
void Writer::before_value(Out out) {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ > 0 && in_array_[depth_ - 1]) {
        if (has_members_[depth_ - 1]) out.put(',');
        has_members_[depth_ - 1] = true;
        newline_indent(out, depth_);
    }
}

template <class Out>
void Writer::open(Out out, char bracket) {
    before_value(out);
    out.put(bracket);
    if (depth_ >= kMaxDepth) {
        // Nothing this program writes nests this deep.
        fail("nesting too deep");
        return;
    }
    in_array_[depth_] = bracket == '[';
    has_members_[depth_] = false;
    ++depth_;
}

template <class Out>
void Writer::close(Out out, char bracket) {
    if (depth_ == 0) return;
    --depth_;
    if (has_members_[depth_]) newline_indent(out, depth_);
    out.put(bracket);
}

template <class Out>
void Writer::put_escaped(Out out, std::string_view text, const char* what) {
    if (!out.escaped(text)) fail(what);
}

void Writer::begin_object() {
    emit([](Writer& w, auto out) { w.open(out, '{'); });
}
void Writer::end_object() {
    emit([](Writer& w, auto out) { w.close(out, '}'); });
}
void Writer::begin_array() {
    emit([](Writer& w, auto out) { w.open(out, '['); });
}
void Writer::end_array() {
    emit([](Writer& w, auto out) { w.close(out, ']'); });
}

void Writer::key(std::string_view name) {
    emit([name](Writer& w, auto out) {
        w.begin_member(out);
        w.put_escaped(out, name, "invalid UTF-8 in a key");
        out.put(": ");
    });
}

void Writer::plain_key(std::string_view name) {
    emit([name](Writer& w, auto out) {
        w.begin_member(out);
        out.put('"');
        out.put(name);
        out.put("\": ");
    });
}

void Writer::string(std::string_view text) {
    emit([text](Writer& w, auto out) {
        w.before_value(out);
        w.put_escaped(out, text, "invalid UTF-8 in a text");
    });
}

void Writer::u64(uint64_t value) {
    emit([value](Writer& w, auto out) {
        w.before_value(out);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.put(std::string_view(digits, static_cast<size_t>(end - digits)));
    });
}

void Writer::boolean(bool value) {
    emit([value](Writer& w, auto out) {
        w.before_value(out);
        out.put(value ? "true" : "false");
    });
}

void Writer::null() {
    emit([](Writer& w, auto out) {
        w.before_value(out);
        out.put("null");
    });
}

void Writer::fail(const char* what) {
    // The first failure sticks.
    if (!failed_) error_ = what;
    failed_ = true;
}

Status Writer::status() const {
    if (failed_) return Error{error_};
    return ok_status();
}

}  // namespace tarrow::json
