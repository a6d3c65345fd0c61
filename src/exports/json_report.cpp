/*
 * Writes the open configuration as one JSON document and passes the text to the shared export
 * routine. The write helpers append to the same json::Writer in call order: each emits one
 * complete object or a run of array elements, and its caller must already have written the key or
 * opened the array around it. Sources are matched to slots through an index built from the same
 * channel list the report prints. None of the helpers checks for errors; the writer's status is
 * examined once, after the last value.
 */
#include "exports/json_report.h"

#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "exports/export_file.h"
#include "exports/report_common.h"
#include "model/configuration.h"
#include "model/json_fields.h"
#include "model/json_writer.h"
#include "model/labels.h"
#include "model/record_json.h"
#include "model/source_key.h"
#include "model/time_text.h"

namespace tarrow {

namespace {

// Positions in app.sdi_channels and in that channel's assignments, not pointers. They are used
// later without a range check, so the channels must not change between building the index and
// reading it.
struct SlotRef {
    uint32_t channel = 0;
    uint32_t slot = 0;
};

// Every slot that holds a copy, by the copy's kind and numbers (embedded
// group size included), in channel and slot order. Built once per report so
// each source finds its slots with one lookup.
using AssignmentIndex = std::unordered_map<SourceNumbers, std::vector<SlotRef>, SourceNumbersHash>;

// Empty slots add nothing, and a source held more than once gets one entry per slot. If channel 0
// slot 2 and channel 1 slot 0 hold the same source, its list is {0,2}, {1,0}.
AssignmentIndex collect_source_assignments(const std::vector<SdiChannel>& channels) {
    AssignmentIndex index;
    for (size_t c = 0; c < channels.size(); ++c) {
        const auto& slots = channels[c].assignments;
        for (size_t s = 0; s < slots.size(); ++s) {
            if (slots[s].assigned)
                index[source_numbers(*slots[s].assigned)].push_back({static_cast<uint32_t>(c), static_cast<uint32_t>(s)});
        }
    }
    return index;
}

void write_report_slot(json::Writer& w, const SdiAssignment& slot) {
    w.begin_object();
    w.key("slot");
    w.string(slot.name);
    // The copy the slot holds, not the live source record.
    if (slot.assigned) {
        w.key("assigned_kind");
        w.string(kind_word(source_kind(*slot.assigned)));
        w.key("assigned_label");
        w.string(audio_source_short_label(*slot.assigned));
        w.key("description");
        w.string(audio_source_label(*slot.assigned));
    } else {
        // An empty slot keeps the three keys with null values, so slot objects have the same shape
        // whether or not a source is assigned.
        w.key("assigned_kind");
        w.null();
        w.key("assigned_label");
        w.null();
        w.key("description");
        w.null();
    }
    w.key("confirmed");
    w.boolean(slot.confirmed);
    w.key("notes");
    w.string(slot.notes);
    w.end_object();
}

void write_report_sdi_channel(json::Writer& w, const SdiChannel& channel) {
    w.begin_object();
    w.key("source_type");
    w.string(shown_name(channel.source_type));
    w.key("name");
    w.string(channel.name);
    w.key("embedded_audio_count");
    w.u64(channel.embedded_audio_count);
    w.key("location");
    w.string(channel.location);
    w.key("group_id");
    json::write_value(channel.group_id, w);
    w.key("slots");
    w.begin_array();
    for (const SdiAssignment& slot : channel.assignments) write_report_slot(w, slot);
    w.end_array();
    w.end_object();
}

void write_report_source_assignment(json::Writer& w, const SdiChannel& channel, const SdiAssignment& slot) {
    w.begin_object();
    w.key("sdi_channel");
    w.string(channel.name);
    w.key("sdi_slot");
    w.string(slot.name);
    w.end_object();
}

// The AudioSource wrapper serves only the kind word; label, description and lookup key come from
// the record itself. The key matches only if source_numbers gives equal results for a record and
// for the slot's copy of it.
template <class Record>
void write_report_source(json::Writer& w, const Record& source, const App& app, const AssignmentIndex& index) {
    const AudioSource as_source{source};
    w.begin_object();
    w.key("kind");
    w.string(kind_word(source_kind(as_source)));
    w.key("label");
    w.string(report_source_label(source));
    w.key("description");
    w.string(source.description);
    w.key("muted");
    w.boolean(source.muted);
    w.key("assignments");
    w.begin_array();
    // A source in no slot has no entry and gets an empty array. A slot whose copy has different
    // numbers from the live source is filed under those numbers, so it is not listed here.
    if (const auto found = index.find(source_numbers(source)); found != index.end()) {
        for (const SlotRef& ref : found->second) {
            const SdiChannel& channel = app.sdi_channels[ref.channel];
            write_report_source_assignment(w, channel, channel.assignments[ref.slot]);
        }
    }
    w.end_array();
    w.end_object();
}

template <class Record>
void write_report_sources(json::Writer& w, const std::vector<Record>& list, const App& app,
                          const AssignmentIndex& index) {
    for (const Record& source : list) write_report_source(w, source, app, index);
}

void write_json_report(json::Writer& w, const App& app, const std::string& generated_utc) {
    w.begin_object();
    w.key("report_version");
    w.string("3");
    w.key("configuration_name");
    w.string(app.config_header.name);
    w.key("generated_utc");
    w.string(generated_utc);

    w.key("video_groups");
    w.begin_array();
    for (const VideoSourceGroup& group : app.video_groups) write_video_source_group(group, w);
    w.end_array();

    w.key("sdi_channels");
    w.begin_array();
    for (const SdiChannel& channel : app.sdi_channels) write_report_sdi_channel(w, channel);
    w.end_array();

    const AssignmentIndex index = collect_source_assignments(app.sdi_channels);
    w.key("sources");
    w.begin_array();
    // The generic lambda is instantiated for each record type, and the lists run together into one
    // flat array where "kind" tells the entries apart.
    for_each_source_list(app, [&](const auto& list) { write_report_sources(w, list, app, index); });
    w.end_array();
    w.end_object();
}

}  // namespace

Result<std::string> build_json_report(const App& app) {
    std::string out;
    json::Writer writer(out);
    write_json_report(writer, app, current_time_text());
    // A refused value surfaces only here, so this check must come before the return; on failure
    // the partial text is dropped.
    if (const Status status = writer.status(); !status) return Error{"JSON serialize error: " + status.error()};
    return out;
}

void export_json_report(const App& app) {
    static const ExportFile kJsonFile{
        .build_failure = "Failed to generate JSON report:",
        .filter = {"JSON files", {"json"}},
        .name_suffix = "_routing_report.json",
        .save_failure = "Failed to save JSON file:",
        .save_closing = "Please check that the file is not open in another program."};
    // The Result is handed over unexamined, so a build error also reaches save_export.
    save_export(app, build_json_report(app), kJsonFile);
}

}  // namespace tarrow
