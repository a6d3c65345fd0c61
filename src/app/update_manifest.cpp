/*
 * Reads the release manifest into an UpdateManifest and words its time for display.
 * parse_update_manifest checks the top-level members, then takes the package either from the
 * target's entry under "platforms" or from the root object, both through read_package. The first
 * problem found ends the parse with an error that invalid() words. A pub_date that passes here is
 * accepted by format_release_date as well, since both use parse_time_fields.
 */
#include "app/update_manifest.h"

#include <cstdio>
#include <cstdlib>

#include "app/https_client.h"
#include "model/json_reader.h"
#include "model/time_text.h"

namespace tarrow {

namespace {

using simdjson::SUCCESS;
using Object = simdjson::dom::object;

// The error text in read_package spells this list out again, so a new format needs both changed.
constexpr std::string_view kFormats[] = {"nsis", "wix", "app", "appimage"};

Error invalid(std::string_view detail) { return Error{"The update manifest is not valid: " + std::string(detail) + "."}; }

// A member that must be a string when present; false when it is something else.
bool optional_text(Object object, std::string_view key, std::optional<std::string>& out) {
    simdjson::dom::element value;
    // A missing key and a JSON null both count as absent: the result is true and `out` stays as it
    // was, so a caller that needs the member must test `out` too.
    if (object.at_key(key).get(value) != SUCCESS || value.is_null()) return true;
    std::string_view text;
    if (value.get_string().get(text) != SUCCESS) return false;
    // The view points into the parser's memory, so the text is copied to outlive the reader.
    out = std::string(text);
    return true;
}

Result<UpdatePackage> read_package(Object object, std::string_view where) {
    UpdatePackage package;
    const std::pair<std::string_view, std::string*> fields[] = {
        {"url", &package.url}, {"signature", &package.signature}, {"format", &package.format}};
    for (const auto& [key, target] : fields) {
        std::optional<std::string> text;
        if (!optional_text(object, key, text) || !text) {
            // Appended piece by piece: a chain of + here trips a false
            // -Wrestrict warning of GCC 12 at -O3.
            std::string message = "\"";
            message.append(key).append("\"").append(where).append(" is missing or not a text");
            return invalid(message);
        }
        *target = std::move(*text);
    }
    bool known = false;
    for (std::string_view format : kFormats) known = known || package.format == format;
    if (!known) return invalid("the package format \"" + package.format + "\" is not one of nsis, wix, app, appimage");
    if (!is_https_url(package.url)) return invalid("the package address is not an https address");
    return package;
}

}  // namespace

Result<UpdateManifest> parse_update_manifest(std::string_view json, std::string_view platform) {
    json::Reader reader;
    if (!reader.parse(json)) return invalid(reader.error().message);
    Object root;
    if (reader.root().get_object().get(root) != SUCCESS) return invalid("it is not a JSON object");

    UpdateManifest manifest;
    std::optional<std::string> version;
    if (!optional_text(root, "version", version) || !version) return invalid("\"version\" is missing or not a text");
    manifest.version = std::move(*version);
    if (!optional_text(root, "notes", manifest.notes)) return invalid("\"notes\" is not a text");
    if (!optional_text(root, "pub_date", manifest.pub_date) ||
        (manifest.pub_date && !parse_time_fields(*manifest.pub_date)))
        return invalid("\"pub_date\" is not an RFC 3339 date and time");

    simdjson::dom::element platforms;
    Result<UpdatePackage> package = Error{""};
    // A missing or null "platforms" means the package sits at the top level. When it is present, a
    // target without an entry is an error, with no fallback to the root.
    if (root.at_key("platforms").get(platforms) == SUCCESS && !platforms.is_null()) {
        Object targets;
        if (platforms.get_object().get(targets) != SUCCESS) return invalid("\"platforms\" is not an object");
        Object entry;
        if (targets.at_key(platform).get_object().get(entry) != SUCCESS)
            return invalid("it offers no package for " + std::string(platform));
        package = read_package(entry, " of " + std::string(platform));
    } else {
        package = read_package(root, "");
    }
    if (!package) return Error{package.error()};
    manifest.package = std::move(package.value());
    return manifest;
}

std::optional<std::string> format_release_date(std::string_view rfc3339) {
    const std::optional<TimeFields> f = parse_time_fields(rfc3339);
    if (!f) return std::nullopt;
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, "%09lld", f->nanoseconds);
    // Nine padded digits, cut from the right: 120000000 ns becomes "12". One digit is kept, so
    // zero nanoseconds show as "0".
    std::string fraction_text(fraction);
    while (fraction_text.size() > 1 && fraction_text.back() == '0') fraction_text.pop_back();
    // The sign is printed apart from the digits, because an offset of -30 minutes has zero hours
    // and would lose it. -330 gives 5 and 30, printed as -05:30:00.
    const int offset = std::abs(f->offset_minutes);
    char out[96];
    const int n = std::snprintf(out, sizeof out, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:00", f->year, f->month,
                                f->day, f->hour, f->minute, f->second, fraction_text.c_str(),
                                f->offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return std::string(out, static_cast<size_t>(n));
}

}  // namespace tarrow
