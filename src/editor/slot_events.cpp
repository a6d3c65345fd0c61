#include "editor/slot_events.h"

#include <charconv>
#include <string>

#include "model/labels.h"
#include "model/source_key.h"
#include "ui/visuals.h"

namespace tarrow {

namespace {

constexpr SourceKind kKinds[] = {SourceKind::Madi, SourceKind::Dante, SourceKind::Waves,
                                 SourceKind::Milan, SourceKind::Aes,   SourceKind::Embedded};

// Decimal digits at the front of `text`, taken off it; false when there are
// none or they do not fit.
bool take_number(std::string_view& text, uint32_t& n) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

// The identity a short label of that kind stands for, read from its text;
// none when the text has not the label's shape. Leading zeros are read
// leniently here; the caller compares the found source's label byte for byte.
std::optional<SourceKey> parse_short_label(SourceKind kind, std::string_view text) {
    SourceKey key{.kind = kind};
    const std::string prefix = kind == SourceKind::Aes ? "A 1." : std::string(short_kind_word(kind)) + " ";
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    if (!take_number(text, key.first)) return std::nullopt;
    if (kind == SourceKind::Aes) {
        // The pair, a blank and the side (which may be empty).
        if (!text.starts_with(' ')) return std::nullopt;
        key.side = text.substr(1);
        return key;
    }
    if (!text.starts_with('.')) return std::nullopt;
    text.remove_prefix(1);
    if (!take_number(text, key.second)) return std::nullopt;
    if (kind == SourceKind::Madi && !text.empty()) {
        if (!text.starts_with(' ')) return std::nullopt;
        key.side = text.substr(1);
        return key;
    }
    if (!text.empty()) return std::nullopt;
    return key;
}

// The first record with that identity, when its label is written exactly so.
template <class Record>
std::optional<AudioSource> find_by_key(const std::vector<Record>& list, const SourceKey& key, std::string_view label) {
    for (const Record& c : list) {
        if (!(source_key(c) == key)) continue;
        AudioSource copy{std::in_place_type<Record>, c};
        // Equal numbers give equal labels: no later record can match when this one does not.
        if (audio_source_short_label(copy) == label) return copy;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<AudioSource> find_of_kind(SourceKind kind, std::string_view label, const SourceListRefs& lists) {
    const std::optional<SourceKey> key = parse_short_label(kind, label);
    if (!key) return std::nullopt;
    switch (kind) {
        case SourceKind::Madi: return find_by_key(lists.madi, *key, label);
        case SourceKind::Dante: return find_by_key(lists.dante, *key, label);
        case SourceKind::Waves: return find_by_key(lists.waves, *key, label);
        case SourceKind::Milan: return find_by_key(lists.milan, *key, label);
        case SourceKind::Aes: return find_by_key(lists.aes, *key, label);
        case SourceKind::Embedded: return find_by_key(lists.embedded, *key, label);
    }
    return std::nullopt;
}

std::optional<SourceKind> kind_of_word(std::string_view word) {
    std::string upper(word);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    const char* const words[] = {"MADI", "DANTE", "WAVES", "MILAN", "AES", "EMBEDDED"};
    for (SourceKind kind : kKinds)
        if (upper == words[static_cast<int>(kind)]) return kind;
    return std::nullopt;
}

}  // namespace

void apply_slot_event(SdiAssignment& slot, std::optional<AudioSource> source) {
    if (source) {
        slot.assigned = std::move(source);
        slot.muted = false;
    } else if (!slot.assigned) {
        slot.muted = !slot.muted;
    } else if (slot.muted) {
        slot.muted = false;
    } else {
        slot.muted = true;
        slot.assigned.reset();
    }
}

bool apply_slot_events(SdiChannel& channel, size_t channel_index, std::vector<SlotEvent>& events) {
    bool changed = false;
    for (SlotEvent& event : events) {
        if (event.channel_index != channel_index || event.slot_index >= channel.assignments.size()) continue;
        apply_slot_event(channel.assignments[event.slot_index], std::move(event.source));
        changed = true;
    }
    return changed;
}

std::optional<AudioSource> find_source_by_short_label(std::string_view kind_word, std::string_view short_label,
                                                      const SourceListRefs& lists) {
    const std::optional<SourceKind> kind = kind_of_word(kind_word);
    if (!kind) return std::nullopt;
    return find_of_kind(*kind, short_label, lists);
}

std::optional<AudioSource> resolve_source_payload(std::string_view payload, const SourceListRefs& lists) {
    if (const size_t bar = payload.find('|'); bar != std::string_view::npos)
        return find_source_by_short_label(payload.substr(0, bar), payload.substr(bar + 1), lists);
    for (SourceKind kind : kKinds)
        if (std::optional<AudioSource> found = find_of_kind(kind, payload, lists)) return found;
    return std::nullopt;
}

SlotLook slot_look(const SdiAssignment& slot, bool dark, const ImVec4& normal_text) {
    const ImVec4 white(1, 1, 1, 1);
    if (slot.muted) return {rgb(0xC83232), white};
    if (slot.assigned) return {rgb(0x329632), white};
    return {rgb(dark ? 0x404040 : 0xDCDCDC), normal_text};
}

}  // namespace tarrow
