/*
 * Compares the source records with the slots' copies by packed key and reports three kinds of
 * routing issue. run_routing_check builds the full text list, while routing_has_issues answers yes
 * or no over the same rules and stops early. Both mark the keys that slots carry in a
 * SourceKeyMap, then look up the records in it, and leave muted copies to IgnoreLookup. A rule
 * changed in one of them has to change in the other, or the two answers drift apart.
 */
#include "check/routing_check.h"

#include "app/app.h"
#include "check/source_tables.h"
#include "model/labels.h"
#include "ui/icons.h"

namespace tarrow {

namespace {

// Reads the flag stored in the slot's copy, which counts only when no record has the same numbers.
bool copy_flag(const AudioSource& copy) {
    return std::visit([](const auto& c) { return c.muted; }, copy);
}

// Gives the kind word, the short label and the long label in brackets, as in "MADI M 1.01 L
// (...)".
std::string labelled(const AudioSource& source) {
    std::string out = kind_word(source_kind(source));
    out += ' ';
    out += audio_source_short_label(source);
    out += " (";
    out += audio_source_label(source);
    out += ')';
    return out;
}

// The number is printed as given, so callers pass the slot's index plus one: index 0 reads "CH1".
std::string slot_position(const SdiChannel& channel, size_t n) { return channel.name + " CH" + std::to_string(n); }

// 1 under each record key that some slot carries, once the slots are put in.
SourceKeyMap carried_map(const App& app, SourceKeyPacker& packer) {
    return SourceKeyMap(app, [&](const auto& record) { return packer.key(record); });
}

}  // namespace

std::vector<std::string> run_routing_check(const App& app, GlyphForm form) {
    std::vector<std::string> issues;
    SourceKeyPacker packer;

    // The table is sized by the records' keys. A copy that matches no record may be dropped by
    // put, which does no harm because only record keys are looked up here.
    SourceKeyMap carried = carried_map(app, packer);
    for (const SdiChannel& channel : app.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned) carried.put(packer.key(*slot.assigned), 1);

    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list) {
            // A muted record may stay unassigned without being an issue.
            if (record.muted || carried.get(packer.key(record))) continue;
            issues.push_back("🔍 " + labelled(AudioSource{record}) + " is available but unassigned");
        }
    });

    IgnoreLookup ignore(app, packer);
    const std::string warning = icon_prefix(icon::warning, form);
    for (const SdiChannel& channel : app.sdi_channels) {
        for (size_t i = 0; i < channel.assignments.size(); ++i) {
            const SdiAssignment& slot = channel.assignments[i];
            // The matching record's flag wins over the copy's own, so a copy taken before its
            // source was muted is still reported.
            if (!slot.assigned || !ignore.copy_is_ignored(*slot.assigned)) continue;
            issues.push_back(warning + slot_position(channel, i + 1) +
                             " is assigned to muted " + labelled(*slot.assigned));
        }
    }

    for (const SdiChannel& channel : app.sdi_channels) {
        for (size_t i = 0; i < channel.assignments.size(); ++i) {
            const SdiAssignment& slot = channel.assignments[i];
            // Muting an empty slot marks it as meant to be empty.
            if (slot.assigned || slot.muted) continue;
            issues.push_back("📡 " + slot_position(channel, i + 1) + " (" + slot.name + ") has no audio assignment");
        }
    }
    return issues;
}

bool routing_has_issues(const App& app) {
    // One walk over the slots: an empty unmuted slot answers at once;
    // otherwise it gathers what the source walk needs.
    SourceKeyPacker packer;
    SourceKeyMap carried = carried_map(app, packer);
    bool copy_marked_ignored = false;
    for (const SdiChannel& channel : app.sdi_channels) {
        for (const SdiAssignment& slot : channel.assignments) {
            if (!slot.assigned) {
                if (!slot.muted) return true;
                continue;
            }
            carried.put(packer.key(*slot.assigned), 1);
            copy_marked_ignored = copy_marked_ignored || copy_flag(*slot.assigned);
        }
    }

    bool record_ignored = false;
    bool unassigned = false;
    for_each_source_list(app, [&](const auto& list) {
        for (const auto& record : list) {
            // This return leaves only the current list; the walk still calls the lambda for later
            // lists, which then stop at their first record.
            if (unassigned) return;
            // A muted record is not unassigned, but a slot may carry it, so it is noted for the
            // last step.
            if (record.muted)
                record_ignored = true;
            else if (!carried.get(packer.key(record)))
                unassigned = true;
        }
    });
    if (unassigned) return true;

    // With no ignore flag set on any record or copy, no slot can carry an
    // ignored source.
    if (!record_ignored && !copy_marked_ignored) return false;
    // Building this lookup walks all records again, so it waits until some flag makes an ignored
    // source possible.
    IgnoreLookup ignore(app, packer);
    for (const SdiChannel& channel : app.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned && ignore.copy_is_ignored(*slot.assigned)) return true;
    return false;
}

void routing_check_command(App& app) {
    app.routing_check_issues = run_routing_check(app);
    // Tells the window that the list is new, so it scrolls to the top when next drawn.
    app.routing_check_results_new = true;
    app.routing_check_open = true;
}

}  // namespace tarrow
