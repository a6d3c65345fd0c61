#include "app/project_io.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/error_report.h"
#include "app/settings.h"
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
    if (!reader.parse(text)) return false;
    simdjson::dom::object root;
    if (reader.root().get_object().get(root) != simdjson::SUCCESS) return false;
    for (simdjson::dom::key_value_pair member : root)
        if (member.key == "version") return true;
    return false;
}

// The header that a current-format file gives the open configuration: its
// texts, with `modified_at` the time of loading. The file's version and
// modification time are not kept.
RoutingConfiguration header_of_file(NewAudioConfiguration& file, std::string&& modified_at) {
    RoutingConfiguration header;
    header.name = std::move(file.name);
    header.author = std::move(file.author);
    header.buzz_out_completed_by = std::move(file.buzz_out_completed_by);
    header.buzz_out_completed_at = std::move(file.buzz_out_completed_at);
    header.created_at = std::move(file.created_at);
    header.modified_at = std::move(modified_at);
    return header;
}

// A read configuration takes the place of the open one, and the Buzz Out
// queue and windows of the replaced one go; the header's legacy lists stay.
// Moves only: this cannot fail, so a load either fails before it or
// completes.
void take_current_format(App& app, ConfigurationLists&& lists, RoutingConfiguration&& file_header) noexcept {
    forget_buzz_out(app);
    move_configuration_lists(std::move(lists), app);
    RoutingConfiguration& header = app.config_header;
    header.name = std::move(file_header.name);
    header.author = std::move(file_header.author);
    header.buzz_out_completed_by = std::move(file_header.buzz_out_completed_by);
    header.buzz_out_completed_at = std::move(file_header.buzz_out_completed_at);
    header.created_at = std::move(file_header.created_at);
    header.modified_at = std::move(file_header.modified_at);
}

void take_converted(App& app, ConvertedConfiguration&& converted) noexcept {
    forget_buzz_out(app);
    app.config_header = std::move(converted.header);
    move_configuration_lists(std::move(converted), app);
}

// The record that saving writes, without its lists: the configuration's name
// (or "Audio Configuration" without one), version "2.1", the header's texts
// and `modified_at` as given.
NewAudioConfiguration save_record_header(const RoutingConfiguration& header, std::string modified_at) {
    NewAudioConfiguration record;
    record.name = header.name.empty() ? "Audio Configuration" : header.name;
    record.version = "2.1";
    record.author = header.author;
    record.buzz_out_completed_by = header.buzz_out_completed_by;
    record.buzz_out_completed_at = header.buzz_out_completed_at;
    record.created_at = header.created_at;
    record.modified_at = std::move(modified_at);
    return record;
}

// The bound of a project file as the messages name it (a whole number of MiB).
std::string project_file_bound_text(uint64_t max_bytes) { return std::to_string(max_bytes >> 20) + " MiB"; }

// Why a save writes nothing when its text is longer than a project file may be.
std::string save_too_large_text(uint64_t max_bytes) {
    return "The file would be larger than " + project_file_bound_text(max_bytes) +
           ", the largest project file that can be opened";
}

// The longest time text that saving writes as `modified_at` (nine digits of
// fraction).
constexpr size_t kLongestTimeText = std::string_view("2025-01-01T00:00:00.000000001+00:00").size();

// Whether saving a configuration of this header and these lists writes a
// file of at most `max_bytes`, which can be opened again, whatever the time
// of the save. The lists are lent and given back.
bool saves_within_bound(const RoutingConfiguration& header, ConfigurationLists& lists, uint64_t max_bytes) {
    NewAudioConfiguration record = save_record_header(header, std::string(kLongestTimeText, '0'));
    move_configuration_lists(std::move(lists), record);
    const uint64_t size = pretty_configuration_size(record, max_bytes);
    move_configuration_lists(std::move(record), lists);
    return size <= max_bytes;
}

// A file that opens but whose configuration could not be saved again: it
// stays closed, so that every save of what opens can be reopened.
void report_unsavable_file(const std::string& shown, uint64_t max_bytes) {
    report_error(shown_error("Configuration Load Error",
                 "Failed to load configuration: " + shown +
                     "\n\nError: Its saved file would be larger than " + project_file_bound_text(max_bytes) +
                     ", the largest project file that can be opened."));
}

void report_unusable_file(const std::string& shown, std::string_view text) {
    if (text.find("\"report_version\"") != std::string_view::npos) {
        report_error(shown_error("Configuration Load Error",
                     "Cannot load file: " + shown +
                         "\n\nThis appears to be an exported report file, not a configuration file.\n\n"
                         "To load a configuration, please select a .trwc file or a configuration .json file."));
    } else {
        report_error(shown_error("Configuration Load Error",
                     "Failed to load configuration: " + shown +
                         "\n\nThe file does not appear to be a valid Tarrow configuration file.\n\n"
                         "Please ensure the file was created by Varno | Tarrow."));
    }
}

void report_unreadable_file(const std::string& shown, const std::string& error) {
    report_error(shown_error("File Read Error", "Failed to read file: " + shown + "\n\nError: " + error));
}

// Reads and puts in place; may throw when memory runs out. Whatever can fail
// happens before the open configuration is touched.
void load_configuration(App& app, const fs::path& path, const std::string& shown, uint64_t max_bytes) {
    // With room after the text, which the parser reads where it lies.
    const auto text = read_file_bytes(path, max_bytes, json::kParsePadding);
    if (!text) {
        report_unreadable_file(shown, text.error());
        return;
    }

    // The parser checks that the whole text is UTF-8, so a text it reads is;
    // one it refuses is checked here, where a text that is not UTF-8 is a
    // file that cannot be read, before any other reading is tried.
    auto current = json_from_str_new_audio_configuration(text.value(), text->capacity() - text->size());
    if (!current) {
        if (const Status utf8 = check_utf8(text.value()); !utf8) {
            report_unreadable_file(shown, utf8.error());
            return;
        }
    }
    if (current) {
        RoutingConfiguration header = header_of_file(current.value(), current_time_text());
        if (!saves_within_bound(header, current.value(), max_bytes)) {
            report_unsavable_file(shown, max_bytes);
            return;
        }
        add_recent_file(app, path);
        take_current_format(app, std::move(current).value(), std::move(header));
        app.modified = false;
        std::cout << "Loaded new format configuration: " << app.config_header.name << std::endl;
        return;
    }

    if (!looks_like_current_format(text.value())) {
        auto legacy = read_routing_configuration(text.value());
        if (legacy) {
            // Refused before converting when its slots alone pass the bound.
            auto converted = convert_legacy_configuration(std::move(legacy).value(), max_bytes);
            if (!converted || !saves_within_bound(converted->header, converted.value(), max_bytes)) {
                report_unsavable_file(shown, max_bytes);
                return;
            }
            add_recent_file(app, path);
            take_converted(app, std::move(converted).value());
            app.modified = false;
            std::cout << "Loaded and converted legacy format configuration: " << app.config_header.name
                      << std::endl;
            return;
        }
    }

    report_unusable_file(shown, text.value());
}

}  // namespace

NewAudioConfiguration build_save_record(const App& app) {
    NewAudioConfiguration record = save_record_header(app.config_header, current_time_text());
    copy_configuration_lists(app, record);
    return record;
}

void open_configuration_dialog(App& app) {
    const auto chosen = pick_file_to_open(project_file_filters());
    if (chosen) load_configuration_from_path(app, *chosen);
}

void load_configuration_from_path(App& app, const fs::path& requested) {
    try {
        // A copy: callers may pass an entry of the recent files, which the
        // load reorders.
        const fs::path path = requested;
        load_configuration(app, path, display_path(path), app.max_project_file_bytes);
    } catch (const std::exception& e) {
        // Out of memory on the way (a failure to allocate inside the readers
        // already counts as a file they cannot read): the open configuration
        // is as it was.
        const bool no_memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        try {
            report_error(shown_error("Configuration Load Error",
                         "Failed to load configuration: " + display_path(requested) + "\n\nError: " +
                             (no_memory ? std::string("Cannot allocate memory") : std::string(e.what()))));
        } catch (const std::exception&) {
            // Not even the message fits in memory; the load has still changed nothing.
        }
    }
}

void save_configuration(App& app) {
    if (app.config_header.name == "New Configuration") {
        // A fresh configuration is named before its first save.
        app.name_input = app.config_header.name;
        app.rename_open = true;
        return;
    }
    save_configuration_as(app, app.current_file);
}

void save_configuration_as(App& app, const std::optional<fs::path>& path) {
    const uint64_t max_file_bytes = app.max_project_file_bytes;
    const NewAudioConfiguration record = build_save_record(app);

    fs::path target;
    if (path) {
        target = *path;
    } else {
        std::optional<fs::path> folder;
        std::string file_name = record.name + ".trwc";
        if (app.current_file) {
            folder = app.current_file->parent_path();
            file_name = app.current_file->filename().native();
        }
        const auto chosen = pick_file_to_save(project_file_filters(), folder, file_name);
        if (!chosen) return;
        target = *chosen;
    }

    const auto text = json_to_string_pretty_configuration(record, max_file_bytes);
    if (!text) {
        report_error(shown_error("Save Error", "Failed to serialize configuration: " + text.error()));
        return;
    }
    // The old file stays as it was rather than give way to one that cannot be opened.
    if (text->size() > max_file_bytes) {
        report_error(shown_error("Save Error", "Failed to save configuration: " + save_too_large_text(max_file_bytes)));
        return;
    }
    const Status written = write_file_atomic(target, text.value());
    if (!written) {
        report_error(shown_error("Save Error", "Failed to save configuration: " + written.error()));
        return;
    }

    app.current_file = target;
    app.modified = false;
    add_recent_file(app, target);
    std::cout << "Configuration saved successfully" << std::endl;
}

void auto_save(App& app) {
    if (!app.current_file) return;
    // The results recorded since the last save are not on disk when the
    // auto-save fails, however it fails: the configuration stays marked so
    // that quitting asks first.
    try {
        const uint64_t max_file_bytes = app.max_project_file_bytes;
        const auto text = json_to_string_pretty_configuration(build_save_record(app), max_file_bytes);
        Status written = Error{save_too_large_text(max_file_bytes)};
        if (!text)
            written = Error{text.error()};
        else if (text->size() <= max_file_bytes)
            written = write_file_atomic(*app.current_file, text.value());
        if (written) return;
        app.modified = true;
        report_error("Auto-save failed: ", written.error());
    } catch (const std::bad_alloc&) {
        app.modified = true;
        report_error("Auto-save failed: Cannot allocate memory");
    } catch (const std::exception& e) {
        app.modified = true;
        report_error("Auto-save failed: ", e.what());
    } catch (...) {
        app.modified = true;
        report_error("Auto-save failed: unknown error");
    }
}

}  // namespace tarrow
