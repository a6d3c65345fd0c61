#pragma once
// Native file dialogs and message boxes through the desktop's dialog program
// (zenity, else kdialog), run as a child process found on $PATH at call
// time. Without either program an open or save dialog answers "cancelled"
// and a message box shows nothing: callers also print their messages to
// standard error, so nothing is lost and the user is never blocked. An
// ending signal (platform/termination_signals.h) closes an open dialog, which
// then answers as if cancelled, and keeps any further one from opening.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarrow {

struct FileFilter {
    std::string name;                     // e.g. "Tarrow Configuration"
    std::vector<std::string> extensions;  // without the dot; "*" matches every file
};

// The chosen file, or none when the user cancelled.
std::optional<std::filesystem::path> pick_file_to_open(const std::vector<FileFilter>& filters);

// The chosen target, or none when the user cancelled. Starts in `folder`
// when given, with `file_name` filled in; asks before overwriting.
std::optional<std::filesystem::path> pick_file_to_save(const std::vector<FileFilter>& filters,
                                                       const std::optional<std::filesystem::path>& folder,
                                                       const std::string& file_name);

// A message box with the error icon and an OK button. The text is shown as
// plain text, never as markup.
void show_error_message(std::string_view title, std::string_view text);

}  // namespace tarrow
