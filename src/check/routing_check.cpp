#include "check/routing_check.h"

#include <unordered_map>
#include <unordered_set>

#include "app/app.h"
#include "app/icons.h"
#include "model/configuration.h"
#include "model/labels.h"
#include "model/source_key.h"
#include "model/sources.h"

namespace tarrow {

namespace {

using KeySet = std::unordered_set<SourceKey, SourceKeyHash>;
// Ignore flag of the first record of each numbers identity.
using IgnoreLookup = std::unordered_map<SourceNumbers, bool, SourceNumbersHash>;

KeySet assigned_keys(const App& app) {
    KeySet keys;
    for (const SdiChannel& channel : app.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned) keys.insert(source_key(*slot.assigned));
    return keys;
}

IgnoreLookup ignore_lookup(const App& app) {
    IgnoreLookup lookup;
    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list) lookup.emplace(source_numbers(record), record.muted);
    });
    return lookup;
}

// The record's flag when a record has the copy's numbers, else the copy's own.
bool copy_is_ignored(const IgnoreLookup& lookup, const AudioSource& copy) {
    const auto found = lookup.find(source_numbers(copy));
    if (found != lookup.end()) return found->second;
    return std::visit([](const auto& c) { return c.muted; }, copy);
}

std::string labelled(const AudioSource& source) {
    std::string out = kind_word(source_kind(source));
    out += ' ';
    out += audio_source_short_label(source);
    out += " (";
    out += audio_source_label(source);
    out += ')';
    return out;
}

std::string slot_position(const SdiChannel& channel, size_t n) {
    return channel.name + " CH" + std::to_string(n);
}

}  // namespace

std::vector<std::string> run_routing_check(const App& app) {
    std::vector<std::string> issues;

    const KeySet assigned = assigned_keys(app);
    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list) {
            if (record.muted || assigned.contains(source_key(record))) continue;
            issues.push_back("🔍 " + labelled(AudioSource{record}) + " is available but unassigned");
        }
    });

    const IgnoreLookup lookup = ignore_lookup(app);
    for (const SdiChannel& channel : app.sdi_channels) {
        for (size_t i = 0; i < channel.assignments.size(); ++i) {
            const SdiAssignment& slot = channel.assignments[i];
            if (!slot.assigned || !copy_is_ignored(lookup, *slot.assigned)) continue;
            issues.push_back(icon_to_string(icon::warning) + " " + slot_position(channel, i + 1) +
                             " is assigned to muted " + labelled(*slot.assigned));
        }
    }

    for (const SdiChannel& channel : app.sdi_channels) {
        for (size_t i = 0; i < channel.assignments.size(); ++i) {
            const SdiAssignment& slot = channel.assignments[i];
            if (slot.assigned || slot.muted) continue;
            issues.push_back("📡 " + slot_position(channel, i + 1) + " (" + slot.name + ") has no audio assignment");
        }
    }
    return issues;
}

bool routing_has_issues(const App& app) {
    // Cheapest first: an empty unmuted slot needs no lookup at all.
    for (const SdiChannel& channel : app.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (!slot.assigned && !slot.muted) return true;

    const KeySet assigned = assigned_keys(app);
    bool unassigned = false;
    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list)
            if (!unassigned && !record.muted && !assigned.contains(source_key(record))) unassigned = true;
    });
    if (unassigned) return true;

    const IgnoreLookup lookup = ignore_lookup(app);
    for (const SdiChannel& channel : app.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned && copy_is_ignored(lookup, *slot.assigned)) return true;
    return false;
}

}  // namespace tarrow
