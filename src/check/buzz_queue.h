#pragma once
// The data side of the Buzz Out test: the queue of sources to verify with
// their destinations, recording and resetting verdicts on the slots, and the
// moves of the check, summary and completion windows. The verdicts live on
// the slots and reach the project file; the queue is never saved.

#include <cstddef>

#include "app/app.h"

namespace tarrow {

// Derived from the queue whenever a window needs them; Pending entries count
// only in the total.
struct BuzzCounts {
    size_t total = 0;
    size_t verified = 0;
    size_t failed = 0;
    size_t skipped = 0;
    size_t remaining() const { return total - verified; }
    bool operator==(const BuzzCounts&) const = default;
};
BuzzCounts buzz_counts(const std::vector<BuzzQueueEntry>& queue);

// Rebuilds buzz_queue from the slots: one entry per source that slots carry
// and that is not ignored, ordered by kind word and short label as text.
// Opens the check window at the first entry not yet verified (the first
// when all are), or the summary when the queue is empty.
void build_buzz_queue(App& app);

// Stores the entry's result and notes on every slot that carries its source,
// stamps them and auto-saves. The queue is not touched.
void record_buzz_result(App& app, BuzzQueueEntry entry);

// Clears every verdict and note on every slot and the notes of the queue,
// auto-saves, and rebuilds the queue when a Buzz Out window is open.
void reset_buzz_results(App& app);

// Check window: a verdict for the current entry, then on to the next one or
// out of the last.
void give_buzz_verdict(App& app, BuzzResult verdict);
void buzz_previous(App& app);
void buzz_next(App& app);
// The next entry not verified (wrapping round, the current one excluded);
// with none, the check window closes and the summary opens.
void buzz_next_unverified(App& app);

// Summary window.
void start_new_buzz_check(App& app);
// A queue of the entries not verified, each Pending again; nothing is saved.
void restart_failed_and_pending(App& app);

// Completion window: "Continue" stamps who completed the test when a name was
// typed; both buttons go on to the summary.
void complete_buzz_out(App& app);
void skip_buzz_completion(App& app);

}  // namespace tarrow
