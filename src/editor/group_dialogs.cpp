/*
 * Runs the two modal-like group dialogs, one call of each per frame. A dialog is open as long as
 * its state exists: an optional request for the group number, values in ImGui storage for the
 * embedded group's name. The bodies draw and only note the user's choice in a DialogOutcome; the
 * outer functions act on it after End, first applying the change and then clearing the state. If
 * the group has vanished meanwhile, the state is dropped and nothing is drawn.
 */
#include "editor/group_dialogs.h"

#include <algorithm>
#include <string>

#include "editor/group_dialogs_logic.h"
#include "ui/scale.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// Centred, not movable, no close box: only its own buttons close it.
bool begin_group_dialog(const char* title) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5 puts the window's middle on the centre, and setting it each frame keeps it
    // there when the automatic size changes.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings;
    return ImGui::Begin(title, nullptr, flags);
}

// What the buttons asked for in this frame. Apply sets both flags, Cancel only close.
struct DialogOutcome {
    bool apply = false;
    bool close = false;
};

void change_group_number_buttons(bool can_apply, DialogOutcome& outcome) {
    // A disabled Apply cannot be clicked, so a number that fails the check does not get as far as
    // outcome.apply.
    ImGui::BeginDisabled(!can_apply);
    if (ui::button("Apply")) outcome.apply = outcome.close = true;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ui::button("Cancel")) outcome.close = true;
}

void change_group_number_body(GroupNumberRequest& request, SourceListRefs lists, DialogOutcome& outcome) {
    ui::label("Change " + request.source_kind + " Group #" + std::to_string(request.group_number) + " to:");
    ImGui::Dummy(pt(0, 10));
    constexpr std::string_view kHint = "Enter number (1-99)";
    ui::take_keyboard_when_window_appears("group_number");
    ui::text_field("group_number", request.input_text, kHint, ui::field_width_for_hint(kHint, pt(100)));
    // Checked after the text field, so the message and the Apply button follow what was typed in
    // this same frame.
    const GroupNumberCheck check = check_group_number(request, lists);
    const std::string message = group_number_message_text(check.message);
    if (!message.empty()) ui::colored_label(group_number_message_color(message), message);
    ImGui::Dummy(pt(0, 10));
    change_group_number_buttons(check.can_apply, outcome);
}

void rename_embedded_group_buttons(DialogOutcome& outcome) {
    if (ui::button("Apply")) outcome.apply = outcome.close = true;
    ImGui::SameLine();
    if (ui::button("Cancel")) outcome.close = true;
}

void rename_embedded_group_body(ImGuiStorage& storage, uint32_t group, DialogOutcome& outcome) {
    ui::label("Rename Embedded Group #" + std::to_string(group) + ":");
    ImGui::Dummy(pt(0, 10));
    // The text lives in storage between frames: it is read here, edited as a local string and
    // written back when the field reports a change.
    std::string name = gui_data_get_temp_string_fixed_id(storage);
    ui::take_keyboard_when_window_appears("group_name");
    if (ui::text_field("group_name", name, "e.g., Camera 1, Microphone Array", pt(250)))
        store_group_dialog_name(storage, name);
    ImGui::Dummy(pt(0, 10));
    rename_embedded_group_buttons(outcome);
}

}  // namespace

bool change_group_number_dialog(std::optional<GroupNumberRequest>& request, SourceListRefs lists,
                                std::vector<SdiChannel>& sdi_channels) {
    if (!request) return false;
    // Tested every frame, since the records can change while the dialog is open.
    if (!group_exists(request->source_kind, lists, request->group_number)) {
        request.reset();
        return false;
    }
    // Apply works on the text as it stood when the frame began.
    const GroupNumberRequest at_start = *request;
    DialogOutcome outcome;
    if (begin_group_dialog("Change Group Number")) change_group_number_body(*request, lists, outcome);
    ImGui::End();
    bool changed = false;
    if (outcome.apply) {
        // The button was enabled by the text after this frame's edit, but the check is repeated on
        // the earlier text and can still refuse it; the result is then empty rather than false.
        const std::optional<bool> applied = apply_group_number_change(at_start, lists, sdi_channels);
        // A number the check refuses keeps the dialog open with its message.
        if (!applied) outcome.close = false;
        changed = applied.value_or(false);
    }
    // Comes last, because until here the request holds the dialog open with its typed text.
    if (outcome.close) request.reset();
    return changed;
}

bool rename_embedded_group_dialog(ImGuiStorage& storage, std::vector<EmbeddedChannel>& embedded) {
    const std::optional<uint32_t> group = gui_data_get_temp_u32_fixed_id(storage);
    if (!group) return false;
    if (std::none_of(embedded.begin(), embedded.end(), [&](const EmbeddedChannel& c) { return c.group == *group; })) {
        // The group is gone (deleted, or another configuration came in).
        clear_group_dialog_target(storage);
        return false;
    }
    DialogOutcome outcome;
    if (begin_group_dialog("Rename Embedded Group")) rename_embedded_group_body(storage, *group, outcome);
    ImGui::End();
    bool changed = false;
    // Read from storage again, so an edit made in the same frame as the click is included.
    if (outcome.apply) changed = rename_embedded_group(embedded, *group, gui_data_get_temp_string_fixed_id(storage));
    // Clearing also empties the stored name, so it has to follow the rename.
    if (outcome.close) clear_group_dialog_target(storage);
    return changed;
}

}  // namespace tarrow
