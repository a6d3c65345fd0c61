/*
 * Builds the text labels of audio sources from a word for the kind and the numbers in the record.
 * A long label gives way to the record's description when there is one, while a short label never
 * looks at it. Both go through one helper, where the record's type picks the layout of the
 * numbers.
 */
#include "model/labels.h"

#include <charconv>

#include "model/source_key.h"

namespace tarrow {

const char* kind_word(SourceKind kind) {
    // Indexed by the enum's numeric value, so the words must keep the enumerators' order.
    static constexpr const char* words[] = {"MADI", "Dante", "Waves", "Milan", "AES", "Embedded"};
    return words[static_cast<int>(kind)];
}

const char* short_kind_word(SourceKind kind) {
    static constexpr const char* words[] = {"M", "D", "W", "Mi", "A", "E"};
    return words[static_cast<int>(kind)];
}

const char* shown_name(VideoSourceType t) {
    static constexpr const char* names[] = {"SDI", "NDI", "ST 2110", "ST 2022"};
    return names[static_cast<int>(t)];
}

namespace {

void append_plain(std::string& out, uint32_t n) {
    // Sixteen characters hold any 32-bit number, at most ten digits, so the conversion cannot
    // fail.
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

void append_two_digits(std::string& out, uint32_t n) {
    // Pads only below ten: 7 gives "07", 123 stays "123".
    if (n < 10) out.push_back('0');
    append_plain(out, n);
}

// The numbers of a label, after the kind word and its blank. Only the short
// label of an embedded source leaves its index unpadded.
void append_numbers(std::string& out, const MadiChannel& c, bool) {
    append_plain(out, c.major);
    out.push_back('.');
    append_two_digits(out, c.minor);
    // Without a side no blank is left at the end: "1.03", against "1.03 L".
    if (!c.side.empty()) {
        out.push_back(' ');
        out += c.side;
    }
}

template <int Tag>
void append_numbers(std::string& out, const IndexedChannel<Tag>& c, bool) {
    append_plain(out, c.major);
    out.push_back('.');
    append_two_digits(out, c.index);
}

void append_numbers(std::string& out, const AesChannel& c, bool) {
    // The leading 1 is fixed: pair 2, side R gives "1.02 R".
    out += "1.";
    append_two_digits(out, c.pair);
    out.push_back(' ');
    out += c.side;
}

void append_numbers(std::string& out, const EmbeddedChannel& c, bool short_form) {
    append_plain(out, c.group);
    out.push_back('.');
    // Group 1, index 5 gives "1.5" short and "1.05" long.
    if (short_form) append_plain(out, c.index);
    else append_two_digits(out, c.index);
}

template <class Record>
std::string numbered(const char* word, const Record& c, bool short_form) {
    std::string out(word);
    out.push_back(' ');
    append_numbers(out, c, short_form);
    return out;
}

}  // namespace

std::string madi_channel_label(const MadiChannel& c) {
    if (!c.description.empty()) return c.description;
    return numbered(kind_word(SourceKind::Madi), c, false);
}

std::string audio_source_label(const AudioSource& source) {
    return std::visit(
        [&](const auto& c) {
            // A description replaces the whole label, kind word included.
            if (!c.description.empty()) return c.description;
            return numbered(kind_word(source_kind(source)), c, false);
        },
        source);
}

std::string audio_source_short_label(const AudioSource& source) {
    return std::visit([&](const auto& c) { return numbered(short_kind_word(source_kind(source)), c, true); }, source);
}

bool same_source(const AudioSource& a, const AudioSource& b) { return source_key(a) == source_key(b); }

}  // namespace tarrow
