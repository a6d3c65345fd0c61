// The settings file's JSON form: five keys, pretty-printed like the project
// file, read with the same strict reader.
#include <exception>

#include "app/settings.h"
#include "model/json_reader.h"
#include "model/json_writer.h"

namespace tarrow {

namespace {

// A key's position here is the field number that read_settings switches on, so reordering the keys
// means renumbering the cases.
constexpr std::string_view kSettingsFields[] = {"recent_files", "last_opened_file", "max_recent_files", "theme_mode",
                                                "default_author"};
// Only recent_files is required in an object; the array form holds at least
// the first two values.
constexpr json::RecordShape kSettingsShape{"AppSettings", kSettingsFields, 5, 0b1, 2};

// Used in both directions: writing indexes it with the ThemeMode value, reading casts the found
// index back. Its order must therefore match the enumerators, or a saved theme would come back as
// another one.
constexpr std::string_view kThemeNames[] = {"System", "Light", "Dark"};

bool read_path(json::Reader& r, json::Value v, std::filesystem::path& out) {
    std::string text;
    if (!json::read_string(r, v, text)) return false;
    out = std::filesystem::path(std::move(text));
    return true;
}

// A JSON null clears the value. Other input is read into a local path first, so a failed read
// leaves `out` as it was.
bool read_optional_path(json::Reader& r, json::Value v, std::optional<std::filesystem::path>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    std::filesystem::path path;
    if (!read_path(r, v, path)) return false;
    out = std::move(path);
    return true;
}

// Fills `out` field by field, so a failure midway can leave it partly set; read_app_settings then
// drops it and returns the reader's error.
bool read_settings(json::Reader& r, json::Value v, AppSettings& out) {
    return json::read_record(r, v, kSettingsShape, [&](size_t field, json::Value value) {
        switch (field) {
            case 0: return json::read_list(r, value, out.recent_files, read_path);
            case 1: return read_optional_path(r, value, out.last_opened_file);
            case 2: return json::read_u64(r, value, out.max_recent_files);
            case 3: {
                size_t index = 0;
                if (!json::read_unit_variant(r, value, kThemeNames, 3, "ThemeMode", index)) return false;
                out.theme_mode = static_cast<ThemeMode>(index);
                return true;
            }
            // Stands for field 4, default_author, the last of the five keys.
            default: return json::read_string(r, value, out.default_author);
        }
    });
}

}  // namespace

// Text that does not parse and JSON of the wrong shape both end in the reader's error. Exceptions,
// such as running out of memory, become an Error too, so callers have one failure path.
Result<AppSettings> read_app_settings(std::string_view text) {
    try {
        json::Reader reader;
        if (!reader.parse(text)) return reader.error();
        AppSettings settings;
        if (!read_settings(reader, reader.root(), settings)) return reader.error();
        return settings;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

Result<std::string> write_app_settings(const AppSettings& settings) {
    try {
        std::string out;
        json::Writer w(out);
        w.begin_object();
        w.key("recent_files");
        w.begin_array();
        // The native form of a path on this system is its bytes; the writer
        // refuses one that is not UTF-8.
        for (const auto& path : settings.recent_files) w.string(path.native());
        w.end_array();
        w.key("last_opened_file");
        // The key is written even without a file; read_optional_path turns the null back into an
        // empty optional.
        if (settings.last_opened_file) w.string(settings.last_opened_file->native());
        else w.null();
        w.key("max_recent_files");
        w.u64(settings.max_recent_files);
        w.key("theme_mode");
        w.string(kThemeNames[static_cast<size_t>(settings.theme_mode)]);
        w.key("default_author");
        w.string(settings.default_author);
        w.end_object();
        // The single check for all the writes above: a refused string, such as a path that is not
        // UTF-8, makes the whole result an Error, and the partial text is never returned.
        if (Status status = w.status(); !status) return Error{status.error()};
        return out;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

}  // namespace tarrow
