/*
 * Pins down how the queue of audio sources is built from the video channels, how a verdict gets
 * back to the slots, and how the check, summary and completion windows follow one another.
 * build_buzz_queue merges the slots that carry one source into one entry and picks the starting
 * index; the navigation actions then work on that queue, and record_buzz_result writes a result
 * and notes to the matching slots and saves when a file is set. The state lives in one App value,
 * so a test fills it, runs an action and reads its fields back. The clock is set outside App, so
 * tests that compare stored times need a FixedClock alive before the action runs.
 */
#include "check/buzz_queue.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/test_env.h"
#include "app/project_io.h"
#include "exports/export_fixture.h"
#include "model/labels.h"
#include "model/legacy.h"
#include "model/project_file.h"
#include "model/time_text.h"
#include "shell/shell_actions.h"

namespace tarrow {
namespace {

using testing::slot_with;
using testing::video_channel;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
namespace fs = std::filesystem;

// Compared as text with the stored times, so it has to be spelled exactly as the code under test
// writes a time, including the +00:00 offset.
constexpr const char* kStamp = "2026-03-04T05:06:07+00:00";

// Every stored time of these tests reads kStamp.
class FixedClock {
public:
    FixedClock() {
        // The parse result is dereferenced without a test, so kStamp must stay a text that
        // parse_time_text accepts.
        set_wall_clock([] { return *parse_time_text(kStamp); });
    }
    // The empty function ends the override when the scope closes, also when an ASSERT returns
    // early. Without it, later tests in the same process would go on reading kStamp.
    ~FixedClock() { set_wall_clock({}); }
};

// Takes the slot by value and returns the changed copy, so calls can be nested inside initializer
// lists. It sets the result and notes only; confirmed and the update time stay as slot_with left
// them.
SdiAssignment verdict(SdiAssignment s, BuzzResult result, std::string notes = "") {
    s.buzz_result = result;
    s.notes = std::move(notes);
    return s;
}

// Writes the entries as "kind|label" in queue order, so one vector comparison checks both which
// sources are queued and how they are sorted. The source is an optional that is dereferenced here,
// so entries without one must not be passed in.
std::vector<std::string> queue_labels(const App& app) {
    std::vector<std::string> out;
    for (const BuzzQueueEntry& e : app.buzz_queue)
        out.push_back(kind_word(source_kind(*e.source)) + std::string("|") + audio_source_short_label(*e.source));
    return out;
}

// The slots are listed out of order on purpose, mixing kinds and numbers across two video
// channels, so neither channel order nor slot order could produce the expected list.
TEST(BuzzQueue, OrdersByKindWordAndShortLabelAsText) {
    App app;
    app.sdi_channels = {
        video_channel("A", VideoSourceType::SDI,
                      {slot_with("1", WavesChannel{1, 1}), slot_with("2", MadiChannel{2, 1, "L"}),
                       slot_with("3", MilanChannel{1, 1}), slot_with("4", MadiChannel{10, 1, "L"}),
                       slot_with("5", EmbeddedChannel{1, 2, 8})}),
        video_channel("B", VideoSourceType::SDI,
                      {slot_with("1", DanteChannel{1, 1}), slot_with("2", MadiChannel{1, 3, "R"}),
                       slot_with("3", AesChannel{1, "L"}), slot_with("4", MadiChannel{1, 3, "L"}),
                       slot_with("5", MadiChannel{1, 3, ""})}),
    };
    // Sorting by text has visible effects: "M 10.01 L" comes before "M 2.01 L" because '1' is less
    // than '2', and "M 1.03" comes before "M 1.03 L" because a prefix sorts first. A numeric sort
    // would swap the first pair.
    build_buzz_queue(app);
    EXPECT_EQ(queue_labels(app),
              (std::vector<std::string>{"AES|A 1.01 L", "Dante|D 1.01", "Embedded|E 1.2", "MADI|M 1.03",
                                        "MADI|M 1.03 L", "MADI|M 1.03 R", "MADI|M 10.01 L", "MADI|M 2.01 L",
                                        "Milan|Mi 1.01", "Waves|W 1.01"}));
}

// Three slots carry MADI 1.1 L with different descriptions, so one resulting entry proves that the
// description is no part of a source's identity.
TEST(BuzzQueue, GroupsTheSlotsOfOneSource) {
    App app;
    app.madi_channels = {{1, 1, "L", false, "Presenter"}};
    app.sdi_channels = {
        video_channel("Cam 1", VideoSourceType::NDI,
                      {slot_with("CH1", MadiChannel{1, 1, "L", false, "Presenter"}), slot_with("CH2"),
                       slot_with("Left", MadiChannel{1, 1, "L", false, "old text"}, true)}),
        video_channel("Cam 2", VideoSourceType::ST2110, {slot_with("CH1", MadiChannel{1, 1, "L"})}),
    };
    // A disabled video channel still contributes: its CH1 is expected among the destinations
    // below.
    app.sdi_channels[1].enabled = false;
    build_buzz_queue(app);
    ASSERT_EQ(app.buzz_queue.size(), 1u);
    const BuzzQueueEntry& entry = app.buzz_queue[0];
    EXPECT_EQ(std::get<MadiChannel>(*entry.source).description, "Presenter") << "the first slot's copy";
    // Destinations follow channel order, then slot order. CH2 has no source and is absent, while
    // "Left" is listed although its last argument is true. The third text is the display form of
    // the video type, "ST 2110" and not the enumerator's spelling.
    EXPECT_EQ(entry.destinations, (std::vector<BuzzDestination>{
                                      {"Cam 1", "CH1", "NDI"}, {"Cam 1", "Left", "NDI"}, {"Cam 2", "CH1", "ST 2110"}}));
}

TEST(BuzzQueue, LeavesOutIgnoredSources) {
    App app;
    // The fourth field is the ignored flag. Both records contradict the copies in the slots below,
    // so the outcome shows which of the two is consulted.
    app.madi_channels = {{1, 1, "L", true, ""}, {1, 2, "L", false, ""}};
    // This record is not ignored. If a match disregarded the group size of 8, the slot with size
    // 16 would take its flag from here and show up as an extra Embedded entry.
    app.embedded_channels = {{1, 1, 8, false, "", ""}};
    app.sdi_channels = {
        video_channel("C", VideoSourceType::SDI,
                      {
                          slot_with("1", MadiChannel{1, 1, "L", false}),  // the record decides: ignored
                          slot_with("2", MadiChannel{1, 2, "L", true}),   // the record decides: kept
                          slot_with("3", DanteChannel{5, 5, true}),       // deleted: the copy decides
                          slot_with("4", DanteChannel{6, 6, false}),
                          slot_with("5", EmbeddedChannel{1, 1, 16, true}),  // other group size: the copy
                      })};
    build_buzz_queue(app);
    EXPECT_EQ(queue_labels(app), (std::vector<std::string>{"Dante|D 6.06", "MADI|M 1.02 L"}));
}

// One entry has to speak for several slots, so a single good slot must not hide a bad one. Both
// slots in a case carry the same source, which makes the merge rule the only thing under test.
TEST(BuzzQueue, DerivesResultAndNotesFromAllSlotsOfTheSource) {
    const AudioSource s = DanteChannel{1, 1};
    struct Case {
        std::vector<SdiAssignment> slots;
        BuzzResult result;
        std::string notes;
    };
    // Any slot that is not Verified outweighs a Verified one, and Failed outweighs Skipped. Notes
    // are chosen separately, as the first non-empty text in slot order: in the fourth case the
    // result Skipped comes from slot 2 while the notes "first" come from slot 1.
    const Case cases[] = {
        {{verdict(slot_with("1", s), BuzzResult::Verified), verdict(slot_with("2", s), BuzzResult::Verified)},
         BuzzResult::Verified,
         ""},
        {{verdict(slot_with("1", s), BuzzResult::Verified), verdict(slot_with("2", s), BuzzResult::Failed, "hum")},
         BuzzResult::Failed,
         "hum"},
        {{verdict(slot_with("1", s), BuzzResult::Skipped), verdict(slot_with("2", s), BuzzResult::Failed)},
         BuzzResult::Failed,
         ""},
        {{verdict(slot_with("1", s), BuzzResult::Verified, "first"),
          verdict(slot_with("2", s), BuzzResult::Skipped, "second")},
         BuzzResult::Skipped,
         "first"},
        {{verdict(slot_with("1", s), BuzzResult::Verified),
          verdict(slot_with("2", s, true), BuzzResult::Pending, "muted")},
         BuzzResult::Pending,
         "muted"},
    };
    for (const Case& c : cases) {
        App app;
        app.sdi_channels = {video_channel("C", VideoSourceType::SDI, c.slots)};
        build_buzz_queue(app);
        // Fatal on purpose: the lines below read entry 0, which exists only if the slots were
        // merged into an entry.
        ASSERT_EQ(app.buzz_queue.size(), 1u);
        EXPECT_EQ(app.buzz_queue[0].result, c.result) << stored_name(c.result);
        EXPECT_EQ(app.buzz_queue[0].notes, c.notes);
    }
}

TEST(BuzzQueue, OpensTheCheckAtTheFirstUnverifiedOrTheSummaryWhenEmpty) {
    App empty;
    // Neither slot has a source, so the channel exists but yields no entry.
    empty.sdi_channels = {
        video_channel("C", VideoSourceType::SDI, {slot_with("CH1"), slot_with("CH2", std::nullopt, true)})};
    // An arbitrary non-zero value, to show that building an empty queue leaves the index alone.
    // The index is therefore no proof that an entry exists; test the queue for emptiness first.
    empty.buzz_index = 3;
    build_buzz_queue(empty);
    EXPECT_TRUE(empty.buzz_queue.empty());
    EXPECT_TRUE(empty.buzz_summary_open);
    EXPECT_FALSE(empty.buzz_out_open);
    EXPECT_EQ(empty.buzz_index, 3u);

    // Results are Verified, Verified, Skipped, so the start index is 2: Skipped counts as
    // unverified just like Pending and Failed.
    App app;
    app.sdi_channels = {video_channel("C", VideoSourceType::SDI,
                                      {verdict(slot_with("1", DanteChannel{1, 1}), BuzzResult::Verified),
                                       verdict(slot_with("2", DanteChannel{1, 2}), BuzzResult::Verified),
                                       verdict(slot_with("3", DanteChannel{1, 3}), BuzzResult::Skipped)})};
    app.buzz_summary_open = true;
    build_buzz_queue(app);
    EXPECT_EQ(app.buzz_index, 2u);
    EXPECT_TRUE(app.buzz_out_open);
    EXPECT_TRUE(app.buzz_summary_open) << "an open summary stays open";

    // The queue holds its own copy of the result, so a change in the slot shows up only after the
    // rebuild on the next line.
    app.sdi_channels[0].assignments[2].buzz_result = BuzzResult::Verified;
    build_buzz_queue(app);
    EXPECT_EQ(app.buzz_index, 0u) << "all verified: the first entry";
}

// Gives each test a fresh App in which MADI 1.1 L sits in the first slot of both video channels,
// MADI 1.2 L in one other slot, and CH3 is empty. That is enough to tell slots a verdict must
// reach from slots it must leave alone.
class BuzzRecording : public ::testing::Test {
protected:
    // Declared first so that the fixed time is in force before the other members and the
    // constructor body run, and is lifted last, since members are destroyed in reverse order.
    FixedClock clock;
    testing::TempDir dir;
    App app;

    BuzzRecording() {
        app.config_header = new_configuration();
        app.madi_channels = {{1, 1, "L", false, ""}, {1, 2, "L", false, ""}};
        app.sdi_channels = {
            video_channel("Cam 1", VideoSourceType::SDI,
                          {slot_with("CH1", MadiChannel{1, 1, "L", false, "copy"}),
                           slot_with("CH2", MadiChannel{1, 2, "L"}), slot_with("CH3")}),
            video_channel("Cam 2", VideoSourceType::SDI, {slot_with("CH1", MadiChannel{1, 1, "L"}, true)}),
        };
        // Old notes and confirmed flags are planted so that an overwrite or a cleared flag can be
        // seen; with default values a missing write would go unnoticed.
        app.sdi_channels[0].assignments[0].notes = "old";
        app.sdi_channels[0].assignments[0].confirmed = true;
        app.sdi_channels[1].assignments[0].confirmed = true;
    }
    // The entry has no destinations and no description, while the first slot's copy is described
    // as "copy". A verdict still reaches both slots, so they are found by the identity of the
    // source and not through the entry's destination list.
    BuzzQueueEntry entry(BuzzResult result, std::string notes) {
        return BuzzQueueEntry{.source = MadiChannel{1, 1, "L"}, .notes = std::move(notes), .result = result};
    }
    // Points into the vectors inside app: the pointers stay valid while no channel or slot is
    // added or removed. Index 0 is in Cam 1 and index 1 in Cam 2.
    std::vector<SdiAssignment*> carrying() {
        return {&app.sdi_channels[0].assignments[0], &app.sdi_channels[1].assignments[0]};
    }
};

TEST_F(BuzzRecording, StoresTheVerdictOnEverySlotOfTheSource) {
    struct Case {
        BuzzResult result;
        bool confirmed;  // from true before
    };
    // Failed and Skipped withdraw an earlier confirmation, while Verified and Pending leave it
    // standing. As the flag is true before each round, this does not show whether Verified would
    // set it from false.
    for (const Case c : {Case{BuzzResult::Verified, true}, Case{BuzzResult::Failed, false},
                         Case{BuzzResult::Skipped, false}, Case{BuzzResult::Pending, true}}) {
        // A copy taken before the call, not a reference; otherwise the later comparison would
        // compare the slot with itself.
        const SdiAssignment other = app.sdi_channels[0].assignments[1];
        record_buzz_result(app, entry(c.result, ""));
        for (const SdiAssignment* s : carrying()) {
            EXPECT_EQ(s->buzz_result, c.result);
            EXPECT_EQ(s->confirmed, c.confirmed) << stored_name(c.result);
            EXPECT_EQ(s->notes, "") << "empty notes replace the old ones";
            EXPECT_EQ(s->buzz_updated_at, kStamp);
        }
        EXPECT_EQ(app.sdi_channels[0].assignments[1], other) << "another source's slot";
        // Failed and Skipped leave the flag false. Without setting it again, the Pending round
        // would start from false and could not show that Pending keeps a confirmation.
        for (SdiAssignment* s : carrying()) s->confirmed = true;
    }
    record_buzz_result(app, entry(BuzzResult::Failed, "no tone on 2"));
    EXPECT_EQ(carrying()[1]->notes, "no tone on 2");
    EXPECT_FALSE(app.modified);
}

TEST_F(BuzzRecording, AutoSavesWhenTheConfigurationHasAFile) {
    // Without a file: memory only.
    record_buzz_result(app, entry(BuzzResult::Verified, ""));
    EXPECT_FALSE(app.current_file);
    EXPECT_FALSE(app.modified);

    // Setting the path is enough to turn on saving. Nothing exists there yet, so the next call has
    // to create the file.
    app.current_file = dir / "show.trwc";
    record_buzz_result(app, entry(BuzzResult::Failed, "crackle"));
    // Reads the project back through the parser, so the checks below look at what reached the disk
    // and not at the App in memory.
    auto saved = json_from_str_new_audio_configuration(testing::read_text(dir / "show.trwc"));
    ASSERT_TRUE(saved);
    // The size checks are fatal because the next lines index into the parsed data. They look at
    // Cam 2, the second slot with this source, so a save made after updating just the first slot
    // would fail here.
    ASSERT_EQ(saved.value().sdi_channels.size(), 2u);
    ASSERT_FALSE(saved.value().sdi_channels[1].assignments.empty());
    EXPECT_EQ(saved.value().sdi_channels[1].assignments[0].buzz_result, BuzzResult::Failed);
    EXPECT_EQ(saved.value().sdi_channels[1].assignments[0].notes, "crackle");
    EXPECT_FALSE(app.modified);

    // A reset saves too. The file is read again afterwards, because the parsed value from before
    // still holds the Failed verdict.
    reset_buzz_results(app);
    saved = json_from_str_new_audio_configuration(testing::read_text(dir / "show.trwc"));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved.value().sdi_channels.size(), 2u);
    ASSERT_FALSE(saved.value().sdi_channels[1].assignments.empty());
    EXPECT_EQ(saved.value().sdi_channels[1].assignments[0].buzz_result, BuzzResult::Pending);
    EXPECT_FALSE(app.modified);
}

TEST_F(BuzzRecording, AFailedAutoSaveIsReportedAndKeepsTheConfigurationModified) {
    // The parent folder does not exist and saving does not create it, which makes the write fail
    // without depending on file permissions.
    app.current_file = dir / "missing folder" / "show.trwc";
    // Capturing must begin before the call that prints; GetCapturedStderr then ends it and returns
    // the text.
    CaptureStderr();
    record_buzz_result(app, entry(BuzzResult::Verified, ""));
    const std::string err = GetCapturedStderr();
    // rfind with position 0 can only match at the start, so this is a prefix test. The rest of the
    // message is left open, since its wording may depend on the system.
    EXPECT_EQ(err.rfind("Auto-save failed: ", 0), 0u) << err;
    EXPECT_TRUE(app.modified) << "the verdict is not on disk: quitting must ask";
    EXPECT_EQ(carrying()[0]->buzz_result, BuzzResult::Verified) << "kept in memory";
}

TEST_F(BuzzRecording, ResetClearsEverySlotAndRebuildsOnlyWhileAWindowIsOpen) {
    // Builds the queue and, as there are unverified entries, also opens the check window; that is
    // why the window is closed by hand before the first reset.
    build_buzz_queue(app);
    ASSERT_FALSE(app.buzz_queue.empty());
    record_buzz_result(app, entry(BuzzResult::Failed, "x"));
    // record_buzz_result was given a separate entry and updates slots, not the queue, so the
    // queued entry has to be set by hand to match.
    app.buzz_queue[0].result = BuzzResult::Failed;
    app.buzz_queue[0].notes = "typed";
    app.buzz_out_open = false;

    // With both windows closed the slots are cleared and the entry's notes are emptied, but its
    // old result remains. The queue is thus stale until the next build.
    reset_buzz_results(app);
    for (const SdiChannel& c : app.sdi_channels)
        for (const SdiAssignment& s : c.assignments) {
            EXPECT_EQ(s.buzz_result, BuzzResult::Pending);
            EXPECT_FALSE(s.confirmed);
            EXPECT_EQ(s.notes, "");
            EXPECT_EQ(s.buzz_updated_at, kStamp) << "empty slots are stamped too";
        }
    ASSERT_FALSE(app.buzz_queue.empty());
    EXPECT_EQ(app.buzz_queue[0].notes, "");
    EXPECT_EQ(app.buzz_queue[0].result, BuzzResult::Failed) << "no window open: the queue is not rebuilt";
    EXPECT_FALSE(app.buzz_out_open);

    // An open summary alone is enough to trigger the rebuild. The index is moved to 1 so that its
    // return to 0 is visible, and the rebuild opens the check window beside the summary.
    app.buzz_summary_open = true;
    app.buzz_index = 1;
    reset_buzz_results(app);
    ASSERT_FALSE(app.buzz_queue.empty());
    EXPECT_EQ(app.buzz_queue[0].result, BuzzResult::Pending);
    EXPECT_EQ(app.buzz_index, 0u);
    EXPECT_TRUE(app.buzz_out_open);
    EXPECT_TRUE(app.buzz_summary_open);
}

// A queue of three entries with the given results, the check window open.
App queue_of(std::vector<BuzzResult> results, size_t index) {
    App app;
    // Sources are numbered Dante 1.1, 1.2 and so on, so entries stay distinguishable after some
    // are removed. The App has no video channels, so verdicts given on it change just the queue
    // and the windows.
    for (size_t i = 0; i < results.size(); ++i)
        app.buzz_queue.push_back({.source = DanteChannel{1, static_cast<uint32_t>(i + 1)}, .result = results[i]});
    // Taken as given without a range check; callers pass an index below the number of results.
    app.buzz_index = index;
    app.buzz_out_open = true;
    return app;
}

// Bundles the index and the three window flags so that a case states the whole outcome at once,
// including the windows that must stay closed.
struct Windows {
    size_t index;
    bool check, summary, complete;
    bool operator==(const Windows&) const = default;
};
Windows windows(const App& app) {
    // Filled by position: the order must follow the struct's fields. Three of them are bool, so a
    // swap would still compile and only mislead the comparisons.
    return {app.buzz_index, app.buzz_out_open, app.buzz_summary_open, app.buzz_complete_open};
}
// Found by the test framework through the argument's namespace, so a failed comparison prints, for
// example, "index 2 complete" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Windows& w) {
    return os << "index " << w.index << (w.check ? " check" : "") << (w.summary ? " summary" : "")
              << (w.complete ? " complete" : "");
}

// The cases cover two ways of leaving the last entry, by verdict and by Next, plus moving back,
// skipping ahead and restarting.
TEST(BuzzNavigation, MovesThroughTheQueueAndLeavesTheLastEntry) {
    using R = BuzzResult;
    constexpr R P = R::Pending, V = R::Verified, F = R::Failed;
    struct Case {
        const char* what;
        std::vector<R> results;
        size_t index;
        std::string signed_by;
        // A plain function pointer suffices, because the lambdas capture nothing and buzz_next and
        // its siblings already have this signature.
        void (*act)(App&);
        Windows want;
    };
    // Leaving the last entry closes the check and keeps the index. The completion prompt follows
    // if all results are Verified and nobody has signed, otherwise the summary: {V, V, P} at 2
    // with Verified gives the prompt, with Failed the summary. The search for the next unverified
    // entry wraps, so {F, V, P} goes from 2 to 0, but it does not count the current entry: {V, P,
    // V} at 1 ends in the summary although that entry is still pending.
    const Case cases[] = {
        {"verdict moves on",
         {P, P, P},
         0,
         "",
         [](App& a) { give_buzz_verdict(a, R::Failed); },
         {1, true, false, false}},
        {"verified last, nobody signed",
         {V, V, P},
         2,
         "",
         [](App& a) { give_buzz_verdict(a, R::Verified); },
         {2, false, false, true}},
        {"verified last, signed already",
         {V, V, P},
         2,
         "Ana",
         [](App& a) { give_buzz_verdict(a, R::Verified); },
         {2, false, true, false}},
        {"failed last", {V, V, P}, 2, "", [](App& a) { give_buzz_verdict(a, R::Failed); }, {2, false, true, false}},
        {"one entry, verified", {P}, 0, "", [](App& a) { give_buzz_verdict(a, R::Verified); }, {0, false, false, true}},
        {"one entry, skipped", {P}, 0, "", [](App& a) { give_buzz_verdict(a, R::Skipped); }, {0, false, true, false}},
        {"next on the last, all verified", {V, V, V}, 2, "", buzz_next, {2, false, false, true}},
        {"next on the last, one pending", {P, V, V}, 2, "", buzz_next, {2, false, true, false}},
        {"next", {P, P, P}, 1, "", buzz_next, {2, true, false, false}},
        {"previous", {P, P, P}, 1, "", buzz_previous, {0, true, false, false}},
        {"previous at the first", {P, P, P}, 0, "", buzz_previous, {0, true, false, false}},
        {"next unverified after", {P, V, F}, 0, "", buzz_next_unverified, {2, true, false, false}},
        {"next unverified wraps", {F, V, P}, 2, "", buzz_next_unverified, {0, true, false, false}},
        {"next unverified, none other", {V, P, V}, 1, "", buzz_next_unverified, {1, false, true, false}},
        {"restart", {V, F, P}, 2, "", restart_failed_and_pending, {0, true, false, false}},
    };
    for (const Case& c : cases) {
        App app = queue_of(c.results, c.index);
        app.config_header.buzz_out_completed_by = c.signed_by;
        // Planted so that the check after the action can tell whether opening the completion
        // prompt cleared the input. Cases that end elsewhere make no claim about it.
        app.buzz_completed_by_input = "left over";
        c.act(app);
        EXPECT_EQ(windows(app), c.want) << c.what;
        if (app.buzz_complete_open) {
            EXPECT_EQ(app.buzz_completed_by_input, "") << c.what;
        }
    }
}

TEST(BuzzNavigation, VerdictGoesToTheEntryAndItsSlotsWithTheTypedNotes) {
    FixedClock clock;
    App app;
    app.sdi_channels = {video_channel("C", VideoSourceType::SDI,
                                      {slot_with("1", DanteChannel{1, 1}), slot_with("2", DanteChannel{1, 2})})};
    build_buzz_queue(app);
    ASSERT_EQ(app.buzz_queue.size(), 2u);
    app.buzz_queue[0].notes = "typed, then left with Next";
    // Typed notes live in the queue entry until a verdict is given. Going forward and back must
    // neither lose them nor write them to the slot.
    buzz_next(app);
    EXPECT_EQ(app.sdi_channels[0].assignments[0].notes, "") << "notes reach the slots only with a verdict";
    buzz_previous(app);
    EXPECT_EQ(app.buzz_queue[0].notes, "typed, then left with Next");
    // Falls on entry 0 because the step back returned there. The second slot checked below belongs
    // to entry 1 and must stay Pending.
    give_buzz_verdict(app, BuzzResult::Skipped);
    EXPECT_EQ(app.buzz_queue[0].result, BuzzResult::Skipped);
    EXPECT_EQ(app.sdi_channels[0].assignments[0].buzz_result, BuzzResult::Skipped);
    EXPECT_EQ(app.sdi_channels[0].assignments[0].notes, "typed, then left with Next");
    EXPECT_EQ(app.sdi_channels[0].assignments[1].buzz_result, BuzzResult::Pending);
}

TEST(BuzzSummary, RestartKeepsOnlyOpenEntriesAsPendingAndSavesNothing) {
    App app = queue_of({BuzzResult::Verified, BuzzResult::Failed, BuzzResult::Skipped}, 0);
    app.buzz_queue[1].notes = "hum";
    app.buzz_queue[1].destinations = {{"Cam", "CH1", "SDI"}};
    app.buzz_out_open = false;
    app.buzz_summary_open = true;
    // Verified is dropped, while Failed and Skipped both stay and become Pending. The three
    // entries shrink to two, so Dante 1.2 moves from position 1 to 0 and Dante 1.3 from 2 to 1.
    restart_failed_and_pending(app);
    ASSERT_EQ(app.buzz_queue.size(), 2u);
    // Compares the whole entry: only the result is reset, while the destinations and the notes
    // "hum" survive the restart.
    EXPECT_EQ(app.buzz_queue[0], (BuzzQueueEntry{.source = DanteChannel{1, 2},
                                                 .destinations = {{"Cam", "CH1", "SDI"}},
                                                 .notes = "hum",
                                                 .result = BuzzResult::Pending}));
    EXPECT_EQ(app.buzz_queue[1].source, (std::optional<AudioSource>(DanteChannel{1, 3})));
    EXPECT_EQ(app.buzz_queue[1].result, BuzzResult::Pending);
}

TEST(BuzzCompletion, ContinueStampsOnlyATypedName) {
    FixedClock clock;
    App app;
    app.buzz_complete_open = true;
    // With no name typed, nothing is signed and the configuration is not marked modified, yet the
    // flow still goes on to the summary.
    complete_buzz_out(app);
    EXPECT_EQ(app.config_header.buzz_out_completed_by, "");
    EXPECT_EQ(app.config_header.buzz_out_completed_at, "");
    EXPECT_FALSE(app.modified);
    EXPECT_FALSE(app.buzz_complete_open);
    EXPECT_TRUE(app.buzz_summary_open);

    // The first call closed the prompt and opened the summary, so both flags are put back;
    // otherwise the checks below could pass without the second call doing anything.
    app.buzz_complete_open = true;
    app.buzz_summary_open = false;
    app.buzz_completed_by_input = " Ana ";
    complete_buzz_out(app);
    EXPECT_EQ(app.config_header.buzz_out_completed_by, " Ana ") << "taken as typed";
    EXPECT_EQ(app.config_header.buzz_out_completed_at, kStamp);
    EXPECT_TRUE(app.modified);
    EXPECT_FALSE(app.buzz_complete_open);
    EXPECT_TRUE(app.buzz_summary_open);

    // A fresh App removes the signature from the previous step. The fixed clock is unaffected, as
    // it is not part of App.
    app = App{};
    app.buzz_complete_open = true;
    app.buzz_completed_by_input = "Ana";
    // Skipping discards even a name that has been typed: no signature and no modified mark, but
    // the same way on to the summary.
    skip_buzz_completion(app);
    EXPECT_EQ(app.config_header.buzz_out_completed_by, "");
    EXPECT_FALSE(app.modified);
    EXPECT_TRUE(app.buzz_summary_open);
}

TEST(BuzzCounts, CountsEachResult) {
    const App app = queue_of(
        {BuzzResult::Verified, BuzzResult::Failed, BuzzResult::Pending, BuzzResult::Skipped, BuzzResult::Verified}, 0);
    const BuzzCounts counts = buzz_counts(app.buzz_queue);
    EXPECT_EQ(counts, (BuzzCounts{.total = 5, .verified = 2, .failed = 1, .skipped = 1}));
    // Remaining means not verified, 5 - 2 = 3: the failed, the skipped and the pending entry. It
    // is not the number of pending entries, which is 1 here.
    EXPECT_EQ(counts.remaining(), 3u);
}

// Loading a file, a new configuration or clearing the recent files replaces
// the configuration: a verdict given afterwards must not land in it.
TEST(BuzzOutLifecycle, ReplacingTheConfigurationForgetsTheQueueAndClosesTheWindows) {
    testing::Sandbox sandbox;
    testing::TempDir dir;
    const fs::path project = dir / "other.trwc";
    // The load case reads from disk, so a real project file is needed; it is written with the same
    // serializer the program uses.
    testing::write_text(
        project,
        json_to_string_pretty_configuration(
            NewAudioConfiguration{.name = "Other", .version = "2.1", .created_at = kStamp, .modified_at = kStamp})
            .value());
    // The lambdas give the three actions one signature so that they can share a loop. Two of them
    // have no use for the path.
    const std::pair<const char*, void (*)(App&, const fs::path&)> replacements[] = {
        {"load", [](App& a, const fs::path& p) { load_configuration_from_path(a, p); }},
        {"new configuration", [](App& a, const fs::path&) { create_new_configuration(a); }},
        {"clear recent files", [](App& a, const fs::path&) { clear_recent_files(a); }},
    };
    for (const auto& [what, replace] : replacements) {
        App app = queue_of({BuzzResult::Pending, BuzzResult::Pending}, 1);
        // Together with the check window from queue_of, all three windows are now open and the
        // index is 1, so every value expected below differs from its starting value.
        app.buzz_summary_open = app.buzz_complete_open = true;
        ::testing::internal::CaptureStdout();
        replace(app, project);
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(app.buzz_queue.empty()) << what;
        EXPECT_EQ(windows(app), (Windows{0, false, false, false})) << what;
    }
}

}  // namespace
}  // namespace tarrow
