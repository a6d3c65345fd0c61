/*
 * Moves a configuration between the running App and a file on disk. Loading tries the current
 * format, then the legacy one if the text does not look current, and replaces the lists and header
 * in the App only after a reader has accepted the whole text. Saving goes the other way: a record
 * is copied out of the App, serialized and written atomically, and the App's file state changes
 * only once the write has succeeded. Auto-save takes the same path without dialogs.
 */
#include "model/project_io.h"

#include <iostream>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/error_report.h"
#include "app/settings.h"
#include "check/buzz_queue.h"
#include "model/json_reader.h"
#include "model/legacy.h"
#include "model/project_file.h"
#include "model/time_text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace tarrow {

namespace fs = std::filesystem;

namespace {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Opening and saving share the list.
const std::vector<FileFilter>& project_file_filters() {
    static const std::vector<FileFilter> filters{
        {"Tarrow Configuration", {"trwc"}},
        {"JSON files", {"json"}},
        {"All files", {"*"}},
    };
    return filters;
}

// A JSON object root with a "version" key marks a current-format file. Such
// a file that the current reader refuses must not be read as the legacy
// format, which would silently drop the lists it does not know.
bool looks_like_current_format(std::string_view text) {
    json::Reader reader;
    // Text that is not JSON counts as not current, so the legacy reader still gets its turn and
    // gives the final refusal.
    if (!reader.parse(text)) return false;
    simdjson::dom::object root;
    if (reader.root().get_object().get(root) != simdjson::SUCCESS) return false;
    // Only keys of the root itself count, and the value is not looked at: {"version": null} is
    // current, {"header": {"version": "2.1"}} is not.
    for (simdjson::dom::key_value_pair member : root)
        if (member.key == "version") return true;
    return false;
}

// Puts the eight lists of a read or converted configuration in place; the
// Buzz Out queue and windows of the replaced configuration go.
template <class Configuration>
void take_lists(App& app, Configuration& from) {
    // Called while the old lists are still in place; the moves below then replace them.
    forget_buzz_out(app);
    app.madi_channels = std::move(from.madi_channels);
    app.dante_channels = std::move(from.dante_channels);
    app.waves_channels = std::move(from.waves_channels);
    app.milan_channels = std::move(from.milan_channels);
    app.aes_channels = std::move(from.aes_channels);
    app.embedded_channels = std::move(from.embedded_channels);
    app.sdi_channels = std::move(from.sdi_channels);
    app.video_groups = std::move(from.video_groups);
}

// The header is filled member by member because the file record has no header of its own. The
// file's version is not carried over, and modified_at becomes the time of loading. Moving the
// lists first leaves the header strings of `file` untouched.
void take_current_format(App& app, NewAudioConfiguration&& file) {
    take_lists(app, file);
    app.config_header.name = std::move(file.name);
    app.config_header.author = std::move(file.author);
    app.config_header.buzz_out_completed_by = std::move(file.buzz_out_completed_by);
    app.config_header.buzz_out_completed_at = std::move(file.buzz_out_completed_at);
    app.config_header.created_at = std::move(file.created_at);
    app.config_header.modified_at = current_time_text();
}

// The conversion already delivers a complete header, so it moves over in one piece. `converted`
// has a name here and is therefore an lvalue, which is what take_lists binds to.
void take_converted(App& app, ConvertedConfiguration&& converted) {
    app.config_header = std::move(converted.header);
    take_lists(app, converted);
}

}  // namespace

// Copies rather than moves, as the App goes on using its lists after the save. An empty name
// becomes "Audio Configuration" in the record alone; the App's header keeps its empty name. The
// version is the same for every saved file, whatever the loaded one said.
NewAudioConfiguration build_save_record(const App& app) {
    const RoutingConfiguration& header = app.config_header;
    NewAudioConfiguration record;
    record.name = header.name.empty() ? "Audio Configuration" : header.name;
    record.version = "2.1";
    record.author = header.author;
    record.buzz_out_completed_by = header.buzz_out_completed_by;
    record.buzz_out_completed_at = header.buzz_out_completed_at;
    record.madi_channels = app.madi_channels;
    record.dante_channels = app.dante_channels;
    record.waves_channels = app.waves_channels;
    record.milan_channels = app.milan_channels;
    record.aes_channels = app.aes_channels;
    record.embedded_channels = app.embedded_channels;
    record.sdi_channels = app.sdi_channels;
    record.video_groups = app.video_groups;
    record.created_at = header.created_at;
    record.modified_at = current_time_text();
    return record;
}

void open_configuration_dialog(App& app) {
    const auto chosen = pick_file_to_open(project_file_filters());
    // A cancelled dialog yields no path, and the open configuration stays as it is.
    if (chosen) load_configuration_from_path(app, *chosen);
}

void load_configuration_from_path(App& app, const fs::path& requested) {
    // A copy: callers may pass an entry of the recent files, which the load
    // reorders.
    const fs::path path = requested;
    const std::string shown = display_path(path);
    const auto text = read_utf8_file(path);
    if (!text) {
        report_error("File Read Error", "Failed to read file: " + shown + "\n\nError: " + text.error());
        return;
    }

    // The reader's error is dropped on purpose of the fallback: the text may still be legacy, and
    // the messages at the end speak for both attempts.
    auto current = json_from_str_new_audio_configuration(text.value());
    if (current) {
        take_current_format(app, std::move(current).value());
        add_recent_file(app, path);
        // Cleared after the lists and header are in place, so a freshly loaded configuration does
        // not count as edited.
        app.modified = false;
        std::cout << "Loaded new format configuration: " << app.config_header.name << std::endl;
        return;
    }

    if (!looks_like_current_format(text.value())) {
        auto legacy = read_routing_configuration(text.value());
        if (legacy) {
            take_converted(app, convert_legacy_configuration(std::move(legacy).value()));
            add_recent_file(app, path);
            app.modified = false;
            std::cout << "Loaded and converted legacy format configuration: " << app.config_header.name
                      << std::endl;
            return;
        }
    }

    // Reached only when no reader took the text. This is a plain search of the raw text, so it
    // also works on broken JSON and finds the key at any depth.
    if (text->find("\"report_version\"") != std::string::npos) {
        report_error("Configuration Load Error",
                     "Cannot load file: " + shown +
                         "\n\nThis appears to be an exported report file, not a configuration file.\n\n"
                         "To load a configuration, please select a .trwc file or a configuration .json file.");
    } else {
        report_error("Configuration Load Error",
                     "Failed to load configuration: " + shown +
                         "\n\nThe file does not appear to be a valid Tarrow configuration file.\n\n"
                         "Please ensure the file was created by Varno | Tarrow.");
    }
}

void save_configuration(App& app) {
    if (app.config_header.name == "New Configuration") {
        // A fresh configuration is named before its first save.
        app.name_input = app.config_header.name;
        // Nothing is written in this call: it opens the rename with the present name filled in and
        // returns. The test is on the exact name, even if a current file is set.
        app.rename_open = true;
        return;
    }
    save_configuration_as(app, app.current_file);
}

void save_configuration_as(App& app, const std::optional<fs::path>& path) {
    // Taken before the dialog opens, so the saved content and its modified_at are those of the
    // moment when saving was asked for.
    const NewAudioConfiguration record = build_save_record(app);

    fs::path target;
    // `target` is a copy of its own because save_configuration passes app.current_file itself as
    // `path`, and that member is assigned further down.
    if (path) {
        target = *path;
    } else {
        std::optional<fs::path> folder;
        // The suggestion for a first save, such as "Audio Configuration.trwc" for an unnamed
        // configuration. With a current file, its folder and name are suggested instead.
        std::string file_name = record.name + ".trwc";
        if (app.current_file) {
            folder = app.current_file->parent_path();
            file_name = app.current_file->filename().native();
        }
        const auto chosen = pick_file_to_save(project_file_filters(), folder, file_name);
        if (!chosen) return;
        target = *chosen;
    }

    const auto text = json_to_string_pretty_configuration(record);
    if (!text) {
        report_error("Save Error", "Failed to serialize configuration: " + text.error());
        return;
    }
    const Status written = write_file_atomic(target, text.value());
    if (!written) {
        report_error("Save Error", "Failed to save configuration: " + written.error());
        return;
    }

    // From here the file is on disk. Both failures above return earlier, leaving the current file,
    // the modified mark and the recent files as they were.
    app.current_file = target;
    app.modified = false;
    add_recent_file(app, target);
    std::cout << "Configuration saved successfully" << std::endl;
}

void auto_save(App& app) {
    if (!app.current_file) return;
    const auto text = json_to_string_pretty_configuration(build_save_record(app));
    // Folds a failed serialization into the same Status as a failed write, so one branch below
    // handles both; text.value() is touched only when there is a text.
    const Status written = text ? write_file_atomic(*app.current_file, text.value()) : Status(Error{text.error()});
    if (!written) {
        std::cerr << "Auto-save failed: " << written.error() << std::endl;
        // The results recorded since the last save are not on disk: keep the
        // configuration marked so that quitting asks first.
        app.modified = true;
    }
}

}  // namespace tarrow
