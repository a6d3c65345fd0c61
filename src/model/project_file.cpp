/*
 * Turns a whole configuration into pretty JSON text and back, with one table of root fields
 * driving both directions. Writing and measuring walk that table through the same kind of writer,
 * so a length taken first agrees with the text written later from the same record. Reading parses
 * the text, then fills a fresh record from the parsed root. The functions that return a Result
 * turn a thrown std::exception into an error value.
 */
#include "model/project_file.h"

#include <exception>

#include "model/json_fields.h"
#include "model/record_json.h"

namespace tarrow {

using json::defaulted;
using json::field_table;
using json::Reader;
using json::required;
using json::Writer;

namespace {

// The lists sit between buzz_out_completed_at and created_at; the array form
// runs at least up to sdi_channels, the last required field.
constexpr auto kRootFields = field_table<NewAudioConfiguration>(
    "NewAudioConfiguration",
    required<&NewAudioConfiguration::name>("name"),
    required<&NewAudioConfiguration::version>("version"),
    defaulted<&NewAudioConfiguration::author>("author"),
    defaulted<&NewAudioConfiguration::buzz_out_completed_by>("buzz_out_completed_by"),
    defaulted<&NewAudioConfiguration::buzz_out_completed_at>("buzz_out_completed_at"),
    required<&NewAudioConfiguration::madi_channels>("madi_channels"),
    defaulted<&NewAudioConfiguration::dante_channels>("dante_channels"),
    defaulted<&NewAudioConfiguration::waves_channels>("waves_channels"),
    defaulted<&NewAudioConfiguration::milan_channels>("milan_channels"),
    defaulted<&NewAudioConfiguration::aes_channels>("aes_channels"),
    defaulted<&NewAudioConfiguration::embedded_channels>("embedded_channels"),
    required<&NewAudioConfiguration::sdi_channels>("sdi_channels"),
    defaulted<&NewAudioConfiguration::video_groups>("video_groups"),
    defaulted<&NewAudioConfiguration::created_at>("created_at"),
    defaulted<&NewAudioConfiguration::modified_at>("modified_at"));

}  // namespace

Result<std::string> json_to_string_pretty_configuration(const NewAudioConfiguration& config, uint64_t max_bytes) {
    try {
        std::string out;
        out.reserve(128);
        Writer writer(out);
        // Set before the walk, since the limit can only stop output that comes after it.
        writer.stop_past(max_bytes);
        json::write_fields<kRootFields>(config, writer);
        // The record writers return nothing, so a failure deep in a nested record stays in the
        // writer and is asked for once, here.
        if (Status status = writer.status(); !status) return Error{status.error()};
        return out;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

uint64_t pretty_configuration_size(const NewAudioConfiguration& config, uint64_t limit) {
    std::string out;
    Writer writer(out);
    writer.stop_past(limit);
    // From here on the result is length() alone; `out` only gives the writer something to refer
    // to.
    writer.count_only();
    json::write_fields<kRootFields>(config, writer);
    return writer.length();
}

Result<NewAudioConfiguration> json_from_str_new_audio_configuration(std::string_view text, size_t readable_after) {
    try {
        Reader reader;
        if (!reader.parse(text, readable_after)) return reader.error();
        // A local record: when a field is refused, the caller gets the error and no half-filled
        // configuration.
        NewAudioConfiguration config;
        if (!json::read_fields<kRootFields>(reader, reader.root(), config)) return reader.error();
        return config;
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

}  // namespace tarrow
