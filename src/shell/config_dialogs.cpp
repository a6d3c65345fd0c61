/*
 * Draws four small dialogs through one shared template, with a constant for each that names its
 * texts and the App members it works on. The template draws the window, the text field and Cancel,
 * and calls back for the dialog's own buttons. Those buttons run shell actions through
 * run_command, which stops exceptions before they reach the drawing code, so the window is still
 * ended properly.
 */
#include "shell/config_dialogs.h"

#include <imgui.h>

#include "shell/command_guard.h"
#include "shell/shell_actions.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// What a dialog's window shows above its buttons, and the flag that keeps it
// open.
struct ConfigDialog {
    // A pointer to member, so the constants below can be built without an App; the drawing code
    // applies it to the App it is given.
    bool App::*open;
    const char* title;
    const char* label;
    std::string App::*input;  // the one text field; none for Unsaved Changes
    bool centred;             // anchored at the centre of the screen and not movable
};

// Shares name_input with Rename Configuration, so text typed in one shows in the other if both are
// open.
constexpr ConfigDialog kNewConfiguration{&App::new_configuration_open, "New Configuration",
                                         "Enter configuration name:", &App::name_input, false};
constexpr ConfigDialog kRenameConfiguration{&App::rename_open, "Rename Configuration",
                                            "Enter new configuration name:", &App::name_input, false};
constexpr ConfigDialog kEditAuthor{&App::edit_author_open, "Edit Author", "Enter author name:", &App::author_input,
                                   false};
constexpr ConfigDialog kUnsavedChanges{&App::unsaved_changes_open, "Unsaved Changes",
                                       "You have unsaved changes. What would you like to do?", nullptr, true};

constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;

// The dialog while its flag is set: the label, the text field, a separator,
// then one row of buttons: the dialog's own, then "Cancel", which only
// closes it.
template <class Buttons>
void config_dialog_window(const ConfigDialog& dialog, App& app, Buttons&& buttons) {
    // Read once per call: when Cancel or a command clears the flag further down, this frame still
    // finishes the window, and the next one skips it.
    if (!(app.*dialog.open)) return;
    ImGuiWindowFlags flags = kDialogFlags;
    if (dialog.centred) {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        // The pivot of 0.5 puts the window's middle on that point: around a centre of (800, 450),
        // a 400 by 200 window starts at (600, 350). Set in every frame, so it stays centred when
        // its size changes.
        ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        flags |= ImGuiWindowFlags_NoMove;
    }
    // The null second argument leaves the title bar without a close button.
    if (ImGui::Begin(dialog.title, nullptr, flags)) {
        ui::label(dialog.label);
        if (dialog.input) {
            ui::take_keyboard_when_window_appears("input");
            ui::text_field("input", app.*dialog.input);
        }
        ImGui::Separator();
        buttons();
        ImGui::SameLine();
        if (ui::button("Cancel")) app.*dialog.open = false;
    }
    // Outside the if, because the toolkit requires End after every Begin, even one that returned
    // false for a collapsed or clipped window.
    ImGui::End();
}

void new_configuration_buttons(App& app) {
    if (ui::button("Create")) run_command([&] { create_new_configuration(app); });
}

void new_configuration_window(App& app) {
    config_dialog_window(kNewConfiguration, app, [&] { new_configuration_buttons(app); });
}

void rename_configuration_buttons(App& app) {
    if (ui::button("Rename")) run_command([&] { rename_configuration(app); });
}

void rename_configuration_window(App& app) {
    config_dialog_window(kRenameConfiguration, app, [&] { rename_configuration_buttons(app); });
}

void edit_author_buttons(App& app) {
    if (ui::button("Save")) run_command([&] { save_author(app); });
}

void edit_author_window(App& app) {
    config_dialog_window(kEditAuthor, app, [&] { edit_author_buttons(app); });
}

// These commands also take the frame's context, unlike those of the other dialogs.
void unsaved_changes_buttons(App& app, FrameContext& ctx) {
    if (ui::button("Save and Exit")) run_command([&] { save_and_exit(app, ctx); });
    ImGui::SameLine();
    if (ui::button("Exit without Saving")) run_command([&] { exit_without_saving(app, ctx); });
    ui::hover_text("Discard changes and close the application");
}

void unsaved_changes_window(App& app, FrameContext& ctx) {
    config_dialog_window(kUnsavedChanges, app, [&] { unsaved_changes_buttons(app, ctx); });
}

}  // namespace

void show_configuration_dialogs(App& app, FrameContext& ctx) {
    new_configuration_window(app);
    rename_configuration_window(app);
    edit_author_window(app);
    unsaved_changes_window(app, ctx);
}

}  // namespace tarrow
