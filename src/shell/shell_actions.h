#pragma once
// What the shell's buttons, menu items, shortcuts and keys do, as plain
// functions over the App. Drawing code calls these; tests call them directly.

#include <filesystem>

#include "app/app.h"
#include "shell/frame.h"
#include "shell/shortcuts.h"

namespace tarrow {

// Opening dialogs: each fills its text field, then sets its flag.
void open_new_configuration_dialog(App& app);
void open_rename_dialog(App& app);
void open_edit_author_dialog(App& app);

// New Configuration "Create": a fresh, empty configuration with the typed
// name and the default author, no file, marked modified.
void create_new_configuration(App& app);
// Rename Configuration "Rename".
void rename_configuration(App& app);
// Edit Author "Save": the author of this and of future configurations.
void save_author(App& app);
// Unsaved Changes "Save and Exit" and "Exit without Saving".
void save_and_exit(App& app, FrameContext& ctx);
void exit_without_saving(App& app, FrameContext& ctx);

// Quit: asks first while there are unsaved changes, else closes.
void quit_requested(App& app, FrameContext& ctx);

void toggle_matrix_view(App& app);
void open_about(App& app);
void check_for_updates(App& app);

// Runs the action of a shortcut (also used by the menu items); an exception
// that leaves it is reported (run_command).
void run_shortcut_action(App& app, FrameContext& ctx, ShortcutAction action);

// Escape: closes the first open window in Escape order; false when none was.
bool close_first_escapable_window(App& app);
// Whether Escape would close a window now.
bool escape_closes_a_window(const App& app);

// A close request for the window: refused while there are unsaved changes,
// which opens the Unsaved Changes dialog instead.
void handle_close_request(App& app, FrameContext& ctx);

// Clears the status message once its time is past.
void expire_status_message(App& app, MonotonicInstant now);

// Recent Files: loads the entry, or drops it when its file is gone.
void open_recent_file(App& app, const std::filesystem::path& path);
// "Clear Recent Files": no recent files, and a fresh unsaved-free configuration.
void clear_recent_files(App& app);

}  // namespace tarrow
