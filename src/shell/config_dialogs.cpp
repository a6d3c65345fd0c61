#include "shell/config_dialogs.h"

#include <imgui.h>

#include "shell/command_guard.h"
#include "shell/shell_actions.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;

// Label, the one text field, a separator; the buttons follow.
void dialog_head(const char* label, std::string* input) {
    ui::label(label);
    if (input) ui::text_field("input", *input);
    ImGui::Separator();
}

void new_configuration_buttons(App& app) {
    if (ui::button("Create")) run_command([&] { create_new_configuration(app); });
    ImGui::SameLine();
    if (ui::button("Cancel")) app.new_configuration_open = false;
}

void new_configuration_window(App& app) {
    if (ImGui::Begin("New Configuration", nullptr, kDialogFlags)) {
        dialog_head("Enter configuration name:", &app.name_input);
        new_configuration_buttons(app);
    }
    ImGui::End();
}

void rename_configuration_buttons(App& app) {
    if (ui::button("Rename")) run_command([&] { rename_configuration(app); });
    ImGui::SameLine();
    if (ui::button("Cancel")) app.rename_open = false;
}

void rename_configuration_window(App& app) {
    if (ImGui::Begin("Rename Configuration", nullptr, kDialogFlags)) {
        dialog_head("Enter new configuration name:", &app.name_input);
        rename_configuration_buttons(app);
    }
    ImGui::End();
}

void edit_author_buttons(App& app) {
    if (ui::button("Save")) run_command([&] { save_author(app); });
    ImGui::SameLine();
    if (ui::button("Cancel")) app.edit_author_open = false;
}

void edit_author_window(App& app) {
    if (ImGui::Begin("Edit Author", nullptr, kDialogFlags)) {
        dialog_head("Enter author name:", &app.author_input);
        edit_author_buttons(app);
    }
    ImGui::End();
}

void unsaved_changes_buttons(App& app, FrameContext& ctx) {
    if (ui::button("Save and Exit")) run_command([&] { save_and_exit(app, ctx); });
    ImGui::SameLine();
    if (ui::button("Exit without Saving")) run_command([&] { exit_without_saving(app, ctx); });
    ui::hover_text("Discard changes and close the application");
    ImGui::SameLine();
    if (ui::button("Cancel")) app.unsaved_changes_open = false;
}

void unsaved_changes_window(App& app, FrameContext& ctx) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::Begin("Unsaved Changes", nullptr, kDialogFlags | ImGuiWindowFlags_NoMove)) {
        dialog_head("You have unsaved changes. What would you like to do?", nullptr);
        unsaved_changes_buttons(app, ctx);
    }
    ImGui::End();
}

}  // namespace

void show_configuration_dialogs(App& app, FrameContext& ctx) {
    if (app.new_configuration_open) new_configuration_window(app);
    if (app.rename_open) rename_configuration_window(app);
    if (app.edit_author_open) edit_author_window(app);
    if (app.unsaved_changes_open) unsaved_changes_window(app, ctx);
}

}  // namespace tarrow
