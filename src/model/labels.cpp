#include "labels.h"

#include <charconv>

#include "source_key.h"

namespace tarrow {

const char* kind_word(SourceKind kind) {
    static constexpr const char* words[] = {"MADI", "Dante", "Waves", "Milan", "AES", "Embedded"};
    return words[static_cast<int>(kind)];
}

const char* short_kind_word(SourceKind kind) {
    static constexpr const char* words[] = {"M", "D", "W", "Mi", "A", "E"};
    return words[static_cast<int>(kind)];
}

const char* json_variant_name(SourceKind kind) {
    static constexpr const char* words[] = {"Madi", "Dante", "Waves", "Milan", "Aes", "Embedded"};
    return words[static_cast<int>(kind)];
}

const char* stored_name(VideoSourceType t) {
    static constexpr const char* names[] = {"SDI", "NDI", "ST2110", "ST2022"};
    return names[static_cast<int>(t)];
}

const char* shown_name(VideoSourceType t) {
    static constexpr const char* names[] = {"SDI", "NDI", "ST 2110", "ST 2022"};
    return names[static_cast<int>(t)];
}

const char* stored_name(BuzzResult r) {
    static constexpr const char* names[] = {"Pending", "Verified", "Failed", "Skipped"};
    return names[static_cast<int>(r)];
}

namespace {

void append_plain(std::string& out, uint32_t n) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

void append_two_digits(std::string& out, uint32_t n) {
    if (n < 10) out.push_back('0');
    append_plain(out, n);
}

// "<word><first>.<second>" plus the optional side; `word` already holds its blank.
std::string numbered(const char* word, uint32_t first, uint32_t second, bool pad_second) {
    std::string out(word);
    append_plain(out, first);
    out.push_back('.');
    if (pad_second) {
        append_two_digits(out, second);
    } else {
        append_plain(out, second);
    }
    return out;
}

std::string madi_numbered(const char* word, const MadiChannel& c) {
    std::string out = numbered(word, c.major, c.minor, true);
    if (!c.side.empty()) {
        out.push_back(' ');
        out += c.side;
    }
    return out;
}

std::string aes_numbered(const char* word, const AesChannel& c) {
    std::string out(word);
    append_two_digits(out, c.pair);
    out.push_back(' ');
    out += c.side;
    return out;
}

}  // namespace

std::string madi_channel_label(const MadiChannel& c) {
    if (!c.description.empty()) return c.description;
    return madi_numbered("MADI ", c);
}

std::string audio_source_label(const AudioSource& source) {
    const std::string& description = std::visit([](const auto& c) -> const std::string& { return c.description; }, source);
    if (!description.empty()) return description;
    switch (source_kind(source)) {
        case SourceKind::Madi: return madi_numbered("MADI ", std::get<MadiChannel>(source));
        case SourceKind::Dante: {
            const auto& c = std::get<DanteChannel>(source);
            return numbered("Dante ", c.major, c.index, true);
        }
        case SourceKind::Waves: {
            const auto& c = std::get<WavesChannel>(source);
            return numbered("Waves ", c.major, c.index, true);
        }
        case SourceKind::Milan: {
            const auto& c = std::get<MilanChannel>(source);
            return numbered("Milan ", c.major, c.index, true);
        }
        case SourceKind::Aes: return aes_numbered("AES 1.", std::get<AesChannel>(source));
        case SourceKind::Embedded: {
            const auto& c = std::get<EmbeddedChannel>(source);
            return numbered("Embedded ", c.group, c.index, true);
        }
    }
    return {};
}

std::string audio_source_short_label(const AudioSource& source) {
    switch (source_kind(source)) {
        case SourceKind::Madi: return madi_numbered("M ", std::get<MadiChannel>(source));
        case SourceKind::Dante: {
            const auto& c = std::get<DanteChannel>(source);
            return numbered("D ", c.major, c.index, true);
        }
        case SourceKind::Waves: {
            const auto& c = std::get<WavesChannel>(source);
            return numbered("W ", c.major, c.index, true);
        }
        case SourceKind::Milan: {
            const auto& c = std::get<MilanChannel>(source);
            return numbered("Mi ", c.major, c.index, true);
        }
        case SourceKind::Aes: return aes_numbered("A 1.", std::get<AesChannel>(source));
        case SourceKind::Embedded: {
            const auto& c = std::get<EmbeddedChannel>(source);
            return numbered("E ", c.group, c.index, false);
        }
    }
    return {};
}

bool same_source(const AudioSource& a, const AudioSource& b) { return source_key(a) == source_key(b); }

}  // namespace tarrow
