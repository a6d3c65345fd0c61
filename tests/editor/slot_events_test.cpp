// Slot events on slots, finding the source a dropped payload names, and the
// look of a square by slot state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/editor_fixtures.h"
#include "editor/slot_events.h"
#include "model/labels.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using testing::SourceLists;

const AudioSource kMadi = MadiChannel{.major = 1, .minor = 1, .side = "L"};
const AudioSource kDante = DanteChannel{.major = 2, .index = 3};

// The two fields an event may change, bundled so that a table row can state them and a single
// comparison can check both.
struct SlotState {
    std::optional<AudioSource> assigned;
    bool muted = false;
    bool operator==(const SlotState&) const = default;
};

TEST(SlotEvents, DropsAndClicksMoveSlotsThroughTheirStates) {
    // An event with a source is a drop, one without is a click. A drop replaces whatever the slot
    // held and unmutes it. A click on a muted slot unmutes it and keeps its source, if any; a
    // click on an unmuted slot mutes it and removes the source. Two clicks on an assigned slot
    // therefore end with an empty, unmuted one.
    const struct {
        const char* what;
        SlotState before;
        std::optional<AudioSource> event;
        SlotState after;
    } cases[] = {
        {"drop on an empty slot", {}, kMadi, {kMadi, false}},
        {"drop on a muted empty slot", {std::nullopt, true}, kMadi, {kMadi, false}},
        {"drop on an assigned slot", {kDante, false}, kMadi, {kMadi, false}},
        {"drop on an assigned, muted slot", {kDante, true}, kMadi, {kMadi, false}},
        {"click on an empty slot", {}, std::nullopt, {std::nullopt, true}},
        {"click on a muted empty slot", {std::nullopt, true}, std::nullopt, {std::nullopt, false}},
        {"click on an assigned slot", {kMadi, false}, std::nullopt, {std::nullopt, true}},
        {"click on an assigned, muted slot", {kMadi, true}, std::nullopt, {kMadi, false}},
    };
    for (const auto& c : cases) {
        // The remaining fields get values other than their defaults, so an event that reset the
        // slot as a whole would be noticed.
        SdiAssignment slot{.name = "CH1", .assigned = c.before.assigned, .muted = c.before.muted, .confirmed = true,
                           .notes = "n", .buzz_result = BuzzResult::Verified};
        apply_slot_event(slot, c.event);
        EXPECT_EQ((SlotState{slot.assigned, slot.muted}), c.after) << c.what;
        EXPECT_TRUE(slot.confirmed && slot.notes == "n" && slot.buzz_result == BuzzResult::Verified) << c.what;
    }
}

TEST(SlotEvents, OnlyTheChannelsOwnEventsApplyInOrder) {
    SdiChannel channel = testing::channel_holding({kMadi, kDante});
    // Each event names a channel, a slot and perhaps a source. For channel 3, slot 0 is clicked
    // and ends empty and muted. Slot 1 is clicked, then receives kMadi and ends assigned and
    // unmuted; the opposite order would leave it empty and muted. The event for channel 7 is not
    // applied, and slot 9 does not exist in this channel of two slots, so it must be passed over.
    std::vector<SlotEvent> events = {{3, 0, std::nullopt}, {7, 1, kMadi}, {3, 1, std::nullopt}, {3, 1, kMadi},
                                     {3, 9, std::nullopt}};
    ASSERT_TRUE(apply_slot_events(channel, 3, events));
    EXPECT_EQ((SlotState{channel.assignments[0].assigned, channel.assignments[0].muted}),
              (SlotState{std::nullopt, true}));
    EXPECT_EQ((SlotState{channel.assignments[1].assigned, channel.assignments[1].muted}), (SlotState{kMadi, false}));

    // With no event for channel 3 the result is false, which tells the caller that nothing
    // changed.
    std::vector<SlotEvent> others = {{2, 0, std::nullopt}};
    EXPECT_FALSE(apply_slot_events(channel, 3, others));
}

TEST(SlotPayload, ResolvesKindWordAndShortLabel) {
    SourceLists lists;
    // The descriptions serve as markers: they show which record was found when numbers repeat
    // within a kind or across kinds.
    lists.madi = {{1, 1, "L", false, "Presenter"}, {1, 1, "R", true, "Guest"}, {1, 2, "", false, ""}};
    lists.dante = {{2, 3, false, "first"}, {2, 3, false, "second"}, {10, 12, false, ""}};
    lists.waves = {{2, 3, false, "waves"}};
    lists.milan = {{2, 3, false, "milan"}};
    lists.aes = {{4, "L", false, "desk"}, {5, "", false, "no side"}};
    lists.embedded = {{.group = 4, .index = 3, .group_size = 8, .description = "cam"},
                      {.group = 4, .index = 12, .group_size = 16}};

    // The kind and the description of the record a payload resolves to.
    const struct {
        // A payload is the kind word, a bar and the short label. The case of the kind word does
        // not matter, but the label must match exactly. Embedded indexes are written without a
        // leading zero, as in E 4.3, and an AES label without a side still ends in a space.
        const char* payload;
        SourceKind kind;
        const char* description;
    } cases[] = {
        {"MADI|M 1.01 L", SourceKind::Madi, "Presenter"},
        {"MADI|M 1.01 R", SourceKind::Madi, "Guest"},  // ignored sources resolve too
        {"madi|M 1.01 L", SourceKind::Madi, "Presenter"},
        {"MADI|M 1.02", SourceKind::Madi, ""},  // sequential form, no side
        {"Dante|D 2.03", SourceKind::Dante, "first"},  // the first of two with one label
        {"dante|D 2.03", SourceKind::Dante, "first"},
        {"DANTE|D 10.12", SourceKind::Dante, ""},
        {"Waves|W 2.03", SourceKind::Waves, "waves"},
        {"Milan|Mi 2.03", SourceKind::Milan, "milan"},
        {"AES|A 1.04 L", SourceKind::Aes, "desk"},
        {"AES|A 1.05 ", SourceKind::Aes, "no side"},
        {"Embedded|E 4.3", SourceKind::Embedded, "cam"},
        {"Embedded|E 4.12", SourceKind::Embedded, ""},
        {"W 2.03", SourceKind::Waves, "waves"},  // a bare label: kind by kind, MADI first
        {"Mi 2.03", SourceKind::Milan, "milan"},
        {"A 1.04 L", SourceKind::Aes, "desk"},
        {"D 2.03", SourceKind::Dante, "first"},
    };
    for (const auto& c : cases) {
        const std::optional<AudioSource> found = resolve_source_payload(c.payload, lists.refs());
        // Stops the test here on a miss, because the next lines read the found value.
        ASSERT_TRUE(found) << c.payload;
        EXPECT_EQ(source_kind(*found), c.kind) << c.payload;
        EXPECT_EQ(std::visit([](const auto& s) { return s.description; }, *found), c.description) << c.payload;
    }
    // The ignore flag comes along from the record, as the payload itself does not carry it.
    EXPECT_TRUE(std::get<MadiChannel>(*resolve_source_payload("MADI|M 1.01 R", lists.refs())).muted);

    // Near misses: wrong case or spacing in the label, missing or extra zeros, a label letter of
    // another kind, an unknown or empty kind word, a plus sign, an index too large for 32 bits,
    // and well-formed labels that no record has.
    const char* unresolved[] = {
        "MADI|m 1.01 L",    "MADI|M 1.01 l",   "MADI|M 1.01  L",  "MADI|M 1.1 L",  "MADI|M 01.01 L",
        "MADI|M 1.01 L ",   "MADI|M 1.01 L|x", "Dante|D 2.3",     "Dante|W 2.03",  "Wave|W 2.03",
        "|D 2.03",          "Embedded|E 4.03", "Embedded|E 4.3 ", "AES|A 1.04",    "AES|A 2.04 L",
        "Dante|D 2.99999999999", "D 9.03",     "",                "MADI|",         "Dante|D +2.03",
    };
    for (const char* payload : unresolved) EXPECT_FALSE(resolve_source_payload(payload, lists.refs())) << payload;
}

TEST(SlotLook, ColoursByState) {
    // Grey, so that it differs from white in the one component compared below.
    const ImVec4 text(0.5f, 0.5f, 0.5f, 1.0f);
    const ImVec4 white(1, 1, 1, 1);
    // Muted is tested before assigned, so a muted slot with a source looks like a muted empty one.
    // The theme matters just for the empty, unmuted slot, which is also the one case that keeps
    // the theme's text colour.
    const struct {
        SlotState slot;
        bool dark;
        uint32_t fill;
        bool white_text;
    } cases[] = {
        {{std::nullopt, true}, true, 0xC83232, true},  {{kMadi, true}, false, 0xC83232, true},
        {{kMadi, false}, true, 0x329632, true},       {{std::nullopt, false}, true, 0x404040, false},
        {{std::nullopt, false}, false, 0xDCDCDC, false},
    };
    for (const auto& c : cases) {
        const SlotLook look = slot_look(SdiAssignment{.assigned = c.slot.assigned, .muted = c.slot.muted}, c.dark, text);
        const ImVec4 want = rgb(c.fill);
        EXPECT_EQ(look.fill.x, want.x);
        EXPECT_EQ(look.fill.y, want.y);
        EXPECT_EQ(look.fill.z, want.z);
        // Comparing x is enough to tell the two text colours apart: 1 for white, 0.5 for the
        // theme's.
        EXPECT_EQ(look.text.x, (c.white_text ? white : text).x);
    }
}

}  // namespace
}  // namespace tarrow
