/*
 * Holds the group dialogs' rules apart from their drawing: reading and checking a typed number,
 * renumbering a group, renaming an embedded group, and keeping the rename target in ImGuiStorage.
 * A typed number passes through read_group_number and check_group_number, whose result serves both
 * the message on screen and the final apply. Slots hold copies of source records, so renumbering
 * changes the records and the matching copies together. The storage functions share three fixed
 * ids, and the presence flag decides whether a target counts.
 */
#include "editor/group_dialogs_logic.h"

#include <imgui_internal.h>

#include <algorithm>

#include "model/utf8.h"
#include "ui/icons.h"
#include "ui/visuals.h"

namespace tarrow {

namespace {

// The code points with Unicode's White_Space property, so a pasted no-break space is trimmed too.
bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Notes the first and the last character that is not white space and returns the span between
// them, as a view into the caller's text. For "  7 " begin is 2 and end is 3, which leaves "7".
std::string_view trim_white_space(std::string_view text) {
    // Starting values that cross over, so text of nothing but white space ends with begin >= end
    // and gives an empty view.
    size_t begin = text.size(), end = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t length = decode_utf8(text, i, cp);
        const bool space = length != 0 && is_white_space(cp);
        if (length == 0) length = 1;  // a stray byte is not white space
        if (!space) {
            begin = std::min(begin, i);
            end = i + length;
        }
        i += length;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

template <class Record>
bool uses_group_number(const std::vector<Record>& list, uint32_t n) {
    return std::any_of(list.begin(), list.end(), [n](const Record& c) { return group_number(c) == n; });
}

// Copies held by slots with the kind's old group number take the new one;
// true when there was one.
template <class Record>
bool renumber_slot_copies(std::vector<SdiChannel>& sdi_channels, uint32_t old_number, uint32_t new_number) {
    bool renumbered = false;
    for (SdiChannel& channel : sdi_channels)
        for (SdiAssignment& slot : channel.assignments) {
            if (!slot.assigned) continue;
            // Empty when the slot holds another kind, so a Dante copy with number 3 is untouched
            // when MADI group 3 changes.
            auto* copy = std::get_if<Record>(&*slot.assigned);
            if (copy && group_number(*copy) == old_number) {
                set_group_number(*copy, new_number);
                renumbered = true;
            }
        }
    return renumbered;
}

// The fixed ids of the rename target in the per-widget memory. The name is
// kept as its length plus one (0: none) and its bytes four to an int under
// the ids that follow.
const ImGuiID kTargetGroupId = ImHashStr("##rename_embedded_group_number");
// A separate flag, because an id that was never set reads as 0, which could not be told from a
// stored group 0.
const ImGuiID kTargetPresentId = ImHashStr("##rename_embedded_group_present");
const ImGuiID kTargetNameId = ImHashStr("##rename_embedded_group_name");

}  // namespace

// Stays false when with_group_list calls back with no list.
bool group_exists(std::string_view kind_word, SourceListRefs lists, uint32_t n) {
    bool used = false;
    with_group_list(kind_word, lists, [&](const auto& list) { used = uses_group_number(list, n); });
    return used;
}

// Accepts decimal digits with white space around them and one leading plus: " +12 " gives 12 and
// "007" gives 7, while "-3", "1.5" and "+ 5" give none.
std::optional<uint32_t> read_group_number(std::string_view text) {
    std::string_view digits = trim_white_space(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Tested after each digit: value is at most UINT32_MAX before the next step, so ten times
        // that plus 9 still fits in 64 bits.
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// Sorts the input into one message or can_apply, never both. With groups 1 and 4 and the request
// on 1, "1" is the current number, "4" already exists, "100" is out of range and "5" can be
// applied.
GroupNumberCheck check_group_number(const GroupNumberRequest& request, SourceListRefs lists) {
    GroupNumberCheck check;
    check.value = read_group_number(request.input_text);
    if (!check.value) {
        // An empty field gets no message, but can_apply stays false. A field of blanks does get
        // one.
        if (!request.input_text.empty()) check.message = GroupNumberMessage::NotANumber;
        return check;
    }
    const uint32_t n = *check.value;
    // Comes before the other tests, so 0 or 100 is called out of range even if a group has that
    // number.
    if (n == 0 || n > 99)
        check.message = GroupNumberMessage::OutOfRange;
    else if (n == request.group_number)
        check.message = GroupNumberMessage::CurrentNumber;
    else if (group_exists(request.source_kind, lists, n))
        check.message = GroupNumberMessage::AlreadyExists;
    else
        check.can_apply = true;
    return check;
}

std::string group_number_message_text(GroupNumberMessage message) {
    switch (message) {
        case GroupNumberMessage::None: return {};
        case GroupNumberMessage::NotANumber: return icon_to_string(icon::warning) + " Please enter a valid number";
        case GroupNumberMessage::OutOfRange:
            return icon_to_string(icon::warning) + " Number must be between 1 and 99";
        case GroupNumberMessage::CurrentNumber: return icon_to_string(icon::info) + " This is the current number";
        case GroupNumberMessage::AlreadyExists:
            return icon_to_string(icon::warning) + " This group number already exists";
    }
    return {};
}

// Tells warnings from hints by the leading icon, so a new warning text must begin with the same
// icon to get the warning colour.
ImVec4 group_number_message_color(std::string_view text) {
    return text.starts_with(icon_to_string(icon::warning)) ? rgb(0xDC6432) : rgb(0xA0A0A0);
}

// Empty when the check refuses the number; otherwise whether any record or slot copy was
// renumbered.
std::optional<bool> apply_group_number_change(const GroupNumberRequest& request, SourceListRefs lists,
                                              std::vector<SdiChannel>& sdi_channels) {
    const GroupNumberCheck check = check_group_number(request, lists);
    // Refusing a number already in use keeps two groups from merging, after which they could not
    // be told apart by number.
    if (!check.can_apply) return std::nullopt;
    const uint32_t old_number = request.group_number, new_number = *check.value;
    bool changed = false;
    // The record type is taken from the list passed in, so the slot copies are searched for that
    // same kind.
    with_group_list(request.source_kind, lists, [&](auto& list) {
        using Record = typename std::decay_t<decltype(list)>::value_type;
        for (Record& c : list)
            if (group_number(c) == old_number) {
                set_group_number(c, new_number);
                changed = true;
            }
        // Without this the copies would keep the old number and no longer match their records.
        if (renumber_slot_copies<Record>(sdi_channels, old_number, new_number)) changed = true;
    });
    return changed;
}

// The name is stored in each channel of the group, so all of them are written; true means the
// group was found, even if the name is the same.
bool rename_embedded_group(std::vector<EmbeddedChannel>& embedded, uint32_t group, const std::string& name) {
    bool matched = false;
    for (EmbeddedChannel& c : embedded)
        if (c.group == group) {
            c.group_name = name;
            matched = true;
        }
    return matched;
}

// Packs the bytes lowest first. "Cam 1" stores the length 6, then 0x206D6143 for "Cam " and 0x31
// for "1".
void store_group_dialog_name(ImGuiStorage& storage, std::string_view name) {
    // The length limits what is read back, so ints left over from a longer name need no clearing.
    storage.SetInt(kTargetNameId, static_cast<int>(name.size() + 1));
    for (size_t i = 0; i < name.size(); i += 4) {
        uint32_t packed = 0;
        for (size_t k = 0; k < 4 && i + k < name.size(); ++k)
            packed |= uint32_t{static_cast<unsigned char>(name[i + k])} << (8 * k);
        storage.SetInt(kTargetNameId + 1 + static_cast<ImGuiID>(i / 4), static_cast<int>(packed));
    }
}

// Opens the rename dialog: from now on its per-frame call finds a target, with this name as the
// starting text.
void store_group_dialog_target(ImGuiStorage& storage, uint32_t group, std::string_view name) {
    storage.SetInt(kTargetGroupId, static_cast<int>(group));
    storage.SetInt(kTargetPresentId, 1);
    store_group_dialog_name(storage, name);
}

std::optional<uint32_t> gui_data_get_temp_u32_fixed_id(const ImGuiStorage& storage) {
    if (storage.GetInt(kTargetPresentId) != 1) return std::nullopt;
    return static_cast<uint32_t>(storage.GetInt(kTargetGroupId));
}

// Reverses store_group_dialog_name; the byte order and the ids must match there.
std::string gui_data_get_temp_string_fixed_id(const ImGuiStorage& storage) {
    const int stored = storage.GetInt(kTargetNameId);
    // Covers both a name never stored and a cleared one; a stored empty name has length 1 and also
    // comes back empty.
    if (stored <= 0) return {};
    std::string name(static_cast<size_t>(stored - 1), '\0');
    for (size_t i = 0; i < name.size(); i += 4) {
        const auto packed = static_cast<uint32_t>(storage.GetInt(kTargetNameId + 1 + static_cast<ImGuiID>(i / 4)));
        for (size_t k = 0; k < 4 && i + k < name.size(); ++k) name[i + k] = static_cast<char>(packed >> (8 * k));
    }
    return name;
}

void clear_group_dialog_target(ImGuiStorage& storage) {
    // The group number may stay behind, because it is not read while this flag is 0.
    storage.SetInt(kTargetPresentId, 0);
    storage.SetInt(kTargetNameId, 0);
}

}  // namespace tarrow
