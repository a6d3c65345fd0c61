/*
 * Carries out the shell's commands by changing the App and the frame, and leaves the drawing code
 * to react. Dialogs open and close through bool flags and pass their text through name_input and
 * author_input. Closing runs through app.modified: quit_requested either sends the close or opens
 * Unsaved Changes, whose two buttons send it later, and handle_close_request checks the flag once
 * more when the close comes back as a request. run_shortcut_action is the common entry for keys
 * and menu items.
 */
#include "shell/shell_actions.h"

#include <algorithm>
#include <array>

#include "app/error_report.h"
#include "app/project_io.h"
#include "app/settings.h"
#include "app/update_check.h"
#include "check/buzz_queue.h"
#include "check/routing_check.h"
#include "exports/csv_export.h"
#include "exports/excel_export.h"
#include "exports/html_export.h"
#include "exports/json_report.h"
#include "exports/pdf_export.h"
#include "model/legacy.h"
#include "platform/files.h"
#include "shell/command_guard.h"

namespace tarrow {

void open_new_configuration_dialog(App& app) {
    // New and Rename share name_input, so each must fill it on opening or it would show what was
    // typed in the other.
    app.name_input = "New Configuration";
    app.new_configuration_open = true;
}

void open_rename_dialog(App& app) {
    app.name_input = app.config_header.name;
    app.rename_open = true;
}

void open_edit_author_dialog(App& app) {
    app.author_input = app.config_header.author;
    app.edit_author_open = true;
}

void create_new_configuration(App& app) {
    // Unsaved changes of the replaced configuration go without a question,
    // and the settings keep naming the previous file.
    app.config_header = new_configuration();
    // The name and author must come after the header is replaced, which would otherwise overwrite
    // them.
    app.config_header.name = app.name_input;
    app.config_header.author = app.default_author;
    clear_configuration_lists(app);
    forget_buzz_out(app);
    app.current_file.reset();
    // Even an empty new configuration counts as unsaved, so closing asks before it is lost.
    app.modified = true;
    app.new_configuration_open = false;
}

void rename_configuration(App& app) {
    app.config_header.name = app.name_input;
    app.modified = true;
    app.rename_open = false;
}

void save_author(App& app) {
    app.config_header.author = app.author_input;
    // The default is set before save_settings, so that the settings are written with the new
    // author already in place.
    app.default_author = app.author_input;
    save_settings(app);
    app.modified = true;
    app.edit_author_open = false;
}

void save_and_exit(App& app, FrameContext& ctx) {
    // The close comes back as a request next frame; when the save did not
    // happen the configuration is still modified and the request is refused.
    save_configuration(app);
    // If the save did not happen, handle_close_request opens this dialog again when the close
    // request arrives.
    app.unsaved_changes_open = false;
    ctx.send_close = true;
}

void exit_without_saving(App& app, FrameContext& ctx) {
    // Without this, handle_close_request would refuse the close and bring the dialog back.
    app.modified = false;
    app.unsaved_changes_open = false;
    ctx.send_close = true;
}

void quit_requested(App& app, FrameContext& ctx) {
    if (app.modified)
        app.unsaved_changes_open = true;
    else
        ctx.send_close = true;
}

void toggle_matrix_view(App& app) { app.matrix_view_enabled = !app.matrix_view_enabled; }

void open_about(App& app) { app.about_state.about_open = true; }

void check_for_updates(App& app) {
    // Opened before there is an answer, so a manual check has its window from the start.
    app.update_window_open = true;
    start_update_check(app, true);
}

void run_shortcut_action(App& app, FrameContext& ctx, ShortcutAction action) {
    using A = ShortcutAction;
    run_command([&] {
        // There is no default case: an action added to the enum does nothing until it gets a case
        // here.
        switch (action) {
            case A::NewConfiguration: open_new_configuration_dialog(app); break;
            case A::OpenConfiguration: open_configuration_dialog(app); break;
            case A::Save: save_configuration(app); break;
            case A::SaveAs: save_configuration_as(app, std::nullopt); break;
            case A::Rename: open_rename_dialog(app); break;
            case A::ExportJson: export_json_report(app); break;
            case A::ExportCsv: export_csv(app); break;
            case A::ExportExcel: export_excel(app); break;
            case A::ExportPdf: export_pdf(app); break;
            case A::ExportHtml: export_html_report(app); break;
            case A::Quit: quit_requested(app, ctx); break;
            case A::RoutingCheck: routing_check_command(app); break;
            case A::BuzzOut: build_buzz_queue(app); break;
            case A::About: open_about(app); break;
            case A::ToggleMatrixView: toggle_matrix_view(app); break;
            case A::ToggleTheme: toggle_theme(app); break;
        }
    });
}

namespace {

// The windows that Escape closes, in the order it closes them. Edit Author,
// the Buzz Out completion window, Check for Updates and the video group
// windows stay open on Escape.
template <class AppRef>
auto escape_order(AppRef& app) {
    // As a template, the list yields bool pointers for an App and const bool pointers for a const
    // App. Closing and asking thus share one order and cannot drift apart. The pointers lead into
    // the App and must not outlive it.
    return std::array{
        &app.buzz_out_open,
        &app.buzz_summary_open,
        &app.routing_check_open,
        &app.about_state.about_open,
        &app.about_state.third_party_licenses_open,
        &app.new_configuration_open,
        &app.rename_open,
        &app.unsaved_changes_open,
    };
}

}  // namespace

bool close_first_escapable_window(App& app) {
    for (bool* flag : escape_order(app)) {
        if (*flag) {
            *flag = false;
            // One call closes one window: with About and the licenses both open, the first call
            // closes About and the next one the licenses.
            return true;
        }
    }
    return false;
}

// Keyboard navigation asks this before the toolkit's frame starts, while the flags still show what
// the press of Escape will find.
bool escape_closes_a_window(const App& app) {
    for (const bool* flag : escape_order(app))
        if (*flag) return true;
    return false;
}

void handle_close_request(App& app, FrameContext& ctx) {
    // Without unsaved changes the request is left untouched, and the window may close.
    if (!ctx.close_requested || !app.modified) return;
    app.unsaved_changes_open = true;
    ctx.cancel_close = true;
}

void expire_status_message(App& app, MonotonicInstant now) {
    // A message is still shown at the exact moment it expires and goes only after it. One without
    // an expiry time stays until something else replaces or clears it.
    if (app.status_expires_at && now > *app.status_expires_at) {
        app.status_message.reset();
        app.status_expires_at.reset();
    }
}

void open_recent_file(App& app, const std::filesystem::path& entry) {
    const std::filesystem::path path = entry;  // entry may live in recent_files
    if (!path_reachable(path)) {
        report_error("File no longer exists: ", path.native());
        // Removes all equal entries. Comparing with the copy matters, because erasing shifts the
        // list's elements and would change a reference into it during the search.
        std::erase(app.recent_files, path);
        save_settings(app);
        return;
    }
    load_configuration_from_path(app, path);
}

void clear_recent_files(App& app) {
    // Unsaved changes go without a question here too.
    app.recent_files.clear();
    app.current_file.reset();
    app.config_header = new_configuration();
    app.config_header.author = app.default_author;
    clear_configuration_lists(app);
    forget_buzz_out(app);
    // Unlike create_new_configuration, this leaves nothing to save, so a close right afterwards is
    // not questioned.
    app.modified = false;
    // Comes last, so the settings are written from the emptied list and without a current file.
    save_settings(app);
}

}  // namespace tarrow
