#pragma once
// The decisions of the two group dialogs: reading and checking the number
// typed into Change Group Number and renumbering a group, renaming an
// embedded group, and where the Rename Embedded Group target is kept
// between frames (the toolkit's per-widget memory, under fixed ids).

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "editor/source_lists.h"

namespace tarrow {

// The typed text with Unicode white space trimmed from both ends, read as a
// decimal number: an optional "+", then digits only, within 32 bits.
std::optional<uint32_t> read_group_number(std::string_view text);

enum class GroupNumberMessage { None, NotANumber, OutOfRange, CurrentNumber, AlreadyExists };

struct GroupNumberCheck {
    std::optional<uint32_t> value;  // the number read, if any
    GroupNumberMessage message = GroupNumberMessage::None;
    bool can_apply = false;
};

// Whether a record of the kind ("MADI", "Dante", ...) has the group number:
// a dialog whose group is gone (deleted, or another configuration came in)
// closes.
bool group_exists(std::string_view kind_word, SourceListRefs lists, uint32_t n);

// The check of the dialog's text, run every frame and again on Apply.
GroupNumberCheck check_group_number(const GroupNumberRequest& request, SourceListRefs lists);

// The message as drawn (glyph then text; empty for None) and its colour.
std::string group_number_message_text(GroupNumberMessage message);
ImVec4 group_number_message_color(std::string_view text);

// Apply: when the request's text still passes the check, gives the new
// number to every record of the group and to the copies of that kind held
// by slots with the old number, and returns whether a record or a copy
// changed; nullopt (nothing changed) when the check refuses the text.
std::optional<bool> apply_group_number_change(const GroupNumberRequest& request, SourceListRefs lists,
                                              std::vector<SdiChannel>& sdi_channels);

// Names every record of the group as typed; true when a record matched.
// Copies held by slots keep their own name.
bool rename_embedded_group(std::vector<EmbeddedChannel>& embedded, uint32_t group, const std::string& name);

// The Rename Embedded Group target: its presence opens the dialog.
void store_group_dialog_target(ImGuiStorage& storage, uint32_t group, std::string_view name);
std::optional<uint32_t> gui_data_get_temp_u32_fixed_id(const ImGuiStorage& storage);
std::string gui_data_get_temp_string_fixed_id(const ImGuiStorage& storage);
// Replaces the stored name only (the text box writes back every frame).
void store_group_dialog_name(ImGuiStorage& storage, std::string_view name);
void clear_group_dialog_target(ImGuiStorage& storage);

}  // namespace tarrow
