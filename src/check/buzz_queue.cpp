/*
 * Groups the SDI slots by the source they carry, turns the groups into a sorted queue of entries,
 * and writes verdicts given on an entry back to its slots. The slots are the lasting record:
 * build_buzz_queue derives each entry's result from them, and record_buzz_result finds them again
 * by source key. App holds all shared state: the queue, the cursor buzz_index and one open flag
 * per window. The moves through the queue only shift the cursor or flip those flags.
 */
#include "check/buzz_queue.h"

#include <algorithm>

#include "check/source_tables.h"
#include "model/labels.h"
#include "app/project_io.h"
#include "model/source_key.h"
#include "model/sources.h"
#include "model/time_text.h"

namespace tarrow {

namespace {

// The slots of one source, gathered in channel and slot order.
struct SlotGroup {
    // Points into app.sdi_channels, so a group is usable only while the channels and their slots
    // stay where they are.
    const AudioSource* source = nullptr;  // held by the first slot
    std::vector<BuzzDestination> destinations;
    // Starts true and is cleared by the first slot that is not Verified. No group stays empty,
    // because one is added only for a slot at hand.
    bool all_verified = true;
    bool any_failed = false;
    bool any_skipped = false;
    const std::string* notes = nullptr;  // first not empty
};

// The order of the tests is the precedence. Slots with Verified, Failed and Skipped give Failed;
// Verified and Skipped give Skipped; Verified and Pending give Pending, so one open slot keeps the
// source open.
BuzzResult derived_result(const SlotGroup& group) {
    if (group.all_verified) return BuzzResult::Verified;
    if (group.any_failed) return BuzzResult::Failed;
    if (group.any_skipped) return BuzzResult::Skipped;
    return BuzzResult::Pending;
}

// Groups come out in order of first appearance, and group_of maps a packed source key to the
// group's index.
std::vector<SlotGroup> group_slots(const App& app, SourceKeyPacker& packer) {
    std::vector<SlotGroup> groups;
    PackedSourceTable<size_t> group_of(slot_count(app));
    for (const SdiChannel& channel : app.sdi_channels) {
        for (const SdiAssignment& slot : channel.assignments) {
            if (!slot.assigned) continue;
            // The candidate index is the current size, which is right only because a new group is
            // pushed straight after. The third distinct source gets 2; a later slot with that
            // source finds 2 again and adds nothing.
            const auto [index, added] = group_of.try_emplace(packer.key(*slot.assigned), groups.size());
            if (added) groups.push_back(SlotGroup{.source = &*slot.assigned});
            // Taken after the push_back, which may move all groups and leave an earlier reference
            // dangling.
            SlotGroup& group = groups[index];
            group.destinations.push_back({channel.name, slot.name, shown_name(channel.source_type)});
            group.all_verified = group.all_verified && slot.buzz_result == BuzzResult::Verified;
            group.any_failed = group.any_failed || slot.buzz_result == BuzzResult::Failed;
            group.any_skipped = group.any_skipped || slot.buzz_result == BuzzResult::Skipped;
            // Notes of later slots are not shown, and recording a verdict overwrites them with the
            // entry's notes.
            if (!group.notes && !slot.notes.empty()) group.notes = &slot.notes;
        }
    }
    return groups;
}

// Kind word, "|" and short label: the queue's order, compared as text.
std::string buzz_key(const AudioSource& source) {
    std::string key = kind_word(source_kind(source));
    key += '|';
    key += audio_source_short_label(source);
    return key;
}

void open_check_at_first_unverified(App& app) {
    const auto first = std::find_if(app.buzz_queue.begin(), app.buzz_queue.end(),
                                    [](const BuzzQueueEntry& e) { return e.result != BuzzResult::Verified; });
    // With every entry verified the search returns end(), whose distance is the queue size and no
    // valid position, so the cursor goes to 0.
    app.buzz_index = first == app.buzz_queue.end() ? 0 : static_cast<size_t>(first - app.buzz_queue.begin());
    app.buzz_out_open = true;
}

// After the last entry: the completion window when every entry is verified
// and nobody has signed yet, else the summary.
void leave_last_entry(App& app) {
    app.buzz_out_open = false;
    const bool all_verified = std::all_of(app.buzz_queue.begin(), app.buzz_queue.end(),
                                          [](const BuzzQueueEntry& e) { return e.result == BuzzResult::Verified; });
    if (all_verified && app.config_header.buzz_out_completed_by.empty()) {
        app.buzz_complete_open = true;
        // A name typed on an earlier run must not show up in the new window.
        app.buzz_completed_by_input.clear();
    } else {
        app.buzz_summary_open = true;
    }
}

}  // namespace

BuzzCounts buzz_counts(const std::vector<BuzzQueueEntry>& queue) {
    BuzzCounts counts;
    counts.total = queue.size();
    for (const BuzzQueueEntry& entry : queue) {
        // Each comparison adds 0 or 1. With three Verified, one Failed and one Pending, total is 5
        // and remaining() is 2, since failed and skipped entries count as remaining too.
        counts.verified += entry.result == BuzzResult::Verified;
        counts.failed += entry.result == BuzzResult::Failed;
        counts.skipped += entry.result == BuzzResult::Skipped;
    }
    return counts;
}

void build_buzz_queue(App& app) {
    app.buzz_queue.clear();
    SourceKeyPacker packer;
    std::vector<SlotGroup> groups = group_slots(app, packer);

    IgnoreLookup ignore(app, packer);
    // Sorts pairs of key and index, so the groups themselves stay in place and the index remains
    // valid.
    std::vector<std::pair<std::string, size_t>> order;
    order.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
        if (!ignore.copy_is_ignored(*groups[i].source)) order.emplace_back(buzz_key(*groups[i].source), i);
    // Keys are unique per group: the order is total.
    std::sort(order.begin(), order.end());

    app.buzz_queue.reserve(order.size());
    for (const auto& [key, i] : order) {
        // Not const, because the destinations are moved out. Source and notes are copied, as they
        // belong to the slots.
        SlotGroup& group = groups[i];
        app.buzz_queue.push_back(BuzzQueueEntry{
            .source = copy_audio_source(*group.source),
            .destinations = std::move(group.destinations),
            .notes = group.notes ? *group.notes : std::string(),
            .result = derived_result(group),
        });
    }

    if (app.buzz_queue.empty())
        app.buzz_summary_open = true;
    else
        open_check_at_first_unverified(app);
}

void record_buzz_result(App& app, BuzzQueueEntry entry) {
    if (entry.source) {
        const SourceKey key = source_key(*entry.source);
        for (SdiChannel& channel : app.sdi_channels) {
            for (SdiAssignment& slot : channel.assignments) {
                if (!slot.assigned || source_key(*slot.assigned) != key) continue;
                // A Pending result leaves confirmed as it was; only the three real verdicts change
                // it.
                if (entry.result == BuzzResult::Verified) slot.confirmed = true;
                if (entry.result == BuzzResult::Failed || entry.result == BuzzResult::Skipped) slot.confirmed = false;
                slot.buzz_result = entry.result;
                slot.notes = entry.notes;
                slot.buzz_updated_at = current_time_text();
            }
        }
    }
    auto_save(app);
}

void reset_buzz_results(App& app) {
    for (SdiChannel& channel : app.sdi_channels) {
        for (SdiAssignment& slot : channel.assignments) {
            slot.confirmed = false;
            slot.buzz_result = BuzzResult::Pending;
            slot.notes.clear();
            slot.buzz_updated_at = current_time_text();
        }
    }
    for (BuzzQueueEntry& entry : app.buzz_queue) entry.notes.clear();
    auto_save(app);
    // Must follow the clearing of the slots, because the rebuilt results are derived from them.
    if (app.buzz_out_open || app.buzz_summary_open) build_buzz_queue(app);
}

void give_buzz_verdict(App& app, BuzzResult verdict) {
    if (app.buzz_index < app.buzz_queue.size()) {
        // Set on the queue entry first, so that the copy handed to record_buzz_result carries the
        // new verdict. The cursor moves only after that, as it names the entry being judged.
        app.buzz_queue[app.buzz_index].result = verdict;
        record_buzz_result(app, app.buzz_queue[app.buzz_index]);
    }
    buzz_next(app);
}

void buzz_previous(App& app) {
    // The index is unsigned, so stepping back from 0 would wrap to a huge value.
    if (app.buzz_index > 0) --app.buzz_index;
}

void buzz_next(App& app) {
    // Adding 1 to the index avoids size() - 1, which would wrap on an empty queue.
    if (app.buzz_index + 1 < app.buzz_queue.size())
        ++app.buzz_index;
    else
        leave_last_entry(app);
}

void buzz_next_unverified(App& app) {
    const size_t n = app.buzz_queue.size();
    // Visits the other n - 1 positions once each: with n = 5 and the cursor at 3, they are 4, 0,
    // 1, 2. For n of 0 or 1 the loop never runs, so there is no modulo by zero.
    for (size_t step = 1; step < n; ++step) {
        const size_t i = (app.buzz_index + step) % n;
        if (app.buzz_queue[i].result != BuzzResult::Verified) {
            app.buzz_index = i;
            return;
        }
    }
    app.buzz_out_open = false;
    app.buzz_summary_open = true;
}

void start_new_buzz_check(App& app) {
    // Lowered before the rebuild, which raises it again when the queue comes out empty.
    app.buzz_summary_open = false;
    build_buzz_queue(app);
}

// Entries keep their notes and destinations. The slots keep their old verdicts until new ones are
// recorded, so a call to build_buzz_queue before that brings the old results back.
void restart_failed_and_pending(App& app) {
    std::vector<BuzzQueueEntry> open_entries;
    for (const BuzzQueueEntry& entry : app.buzz_queue) {
        if (entry.result == BuzzResult::Verified) continue;
        open_entries.push_back(entry);
        open_entries.back().result = BuzzResult::Pending;
    }
    app.buzz_queue = std::move(open_entries);
    app.buzz_index = 0;
    app.buzz_out_open = true;
    app.buzz_summary_open = false;
}

void complete_buzz_out(App& app) {
    // An empty name leaves the header unsigned, so the completion window can open again after a
    // later full pass.
    if (!app.buzz_completed_by_input.empty()) {
        app.config_header.buzz_out_completed_by = app.buzz_completed_by_input;
        app.config_header.buzz_out_completed_at = current_time_text();
        app.modified = true;
    }
    skip_buzz_completion(app);
}

void skip_buzz_completion(App& app) {
    app.buzz_complete_open = false;
    app.buzz_summary_open = true;
}

}  // namespace tarrow
