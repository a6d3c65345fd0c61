#include "platform/dialogs.h"

#include "platform/process.h"
#include "platform/termination_signals.h"
#include "platform/utf8.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

enum class DialogProgram { Zenity, Kdialog, None };

DialogProgram available_dialog_program() {
    if (find_program("zenity")) return DialogProgram::Zenity;
    if (find_program("kdialog")) return DialogProgram::Kdialog;
    return DialogProgram::None;
}

std::string patterns_of(const FileFilter& filter) {
    std::string out;
    for (const auto& ext : filter.extensions) {
        if (!out.empty()) out += ' ';
        out += ext == "*" ? std::string("*") : "*." + ext;
    }
    return out;
}

// zenity: one "--file-filter=NAME | PATTERNS" argument per filter.
void add_zenity_filters(std::vector<std::string>& args, const std::vector<FileFilter>& filters) {
    for (const auto& filter : filters) args.push_back("--file-filter=" + filter.name + " | " + patterns_of(filter));
}

// kdialog: one argument, "PATTERNS|NAME" per line.
std::string kdialog_filter(const std::vector<FileFilter>& filters) {
    std::string out;
    for (const auto& filter : filters) {
        if (!out.empty()) out += '\n';
        out += patterns_of(filter) + "|" + filter.name;
    }
    return out;
}

// Runs the dialog program until the user answers. An ending signal ends the
// dialog, with what it started, and one asked for after that signal does not
// open: the program ends without waiting for an answer.
Result<ProcessOutput> run_dialog(const std::vector<std::string>& args) {
    const std::stop_token ending = termination_requested();
    if (ending.stop_requested()) return Error{"the program is ending"};
    return run_process(args, std::nullopt, ending);
}

// Exit 0 with a path on standard output is a choice; anything else
// (cancel, closed window, no display, an ending signal) counts as cancelled.
std::optional<fs::path> chosen_path(const std::vector<std::string>& args) {
    auto result = run_dialog(args);
    if (!result || result->exit_code != 0) return std::nullopt;
    std::string out = std::move(result->out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty()) return std::nullopt;
    return fs::path(out);
}

// zenity expands C-style escapes in its text ("\n", "\t", ...); doubling
// every backslash keeps a file name like "take\new.trwc" as it is.
std::string zenity_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::optional<fs::path> pick_file_to_open(const std::vector<FileFilter>& filters) {
    switch (available_dialog_program()) {
        case DialogProgram::Zenity: {
            std::vector<std::string> args{"zenity", "--file-selection"};
            add_zenity_filters(args, filters);
            return chosen_path(args);
        }
        case DialogProgram::Kdialog:
            return chosen_path({"kdialog", "--getopenfilename", "", kdialog_filter(filters)});
        case DialogProgram::None:
            break;
    }
    return std::nullopt;
}

std::optional<fs::path> pick_file_to_save(const std::vector<FileFilter>& filters,
                                          const std::optional<fs::path>& folder, const std::string& file_name) {
    std::string start;
    if (folder && !folder->empty()) {
        start = (*folder / file_name).native();
        // A folder without a name must end in '/' to be taken as the folder.
        if (file_name.empty() && start.back() != '/') start += '/';
    } else {
        start = file_name;
    }
    switch (available_dialog_program()) {
        case DialogProgram::Zenity: {
            std::vector<std::string> args{"zenity", "--file-selection", "--save", "--confirm-overwrite"};
            add_zenity_filters(args, filters);
            if (!start.empty()) args.push_back("--filename=" + start);
            return chosen_path(args);
        }
        case DialogProgram::Kdialog:
            return chosen_path({"kdialog", "--getsavefilename", start, kdialog_filter(filters)});
        case DialogProgram::None:
            break;
    }
    return std::nullopt;
}

void show_error_message(std::string_view title, std::string_view text) {
    switch (available_dialog_program()) {
        case DialogProgram::Zenity:
            (void)run_dialog({"zenity", "--error", "--title=" + std::string(title), "--text=" + zenity_text(text),
                               "--no-markup"});
            return;
        case DialogProgram::Kdialog:
            (void)run_dialog({"kdialog", "--title", std::string(title), "--error", std::string(text)});
            return;
        case DialogProgram::None:
            return;
    }
}

}  // namespace tarrow
