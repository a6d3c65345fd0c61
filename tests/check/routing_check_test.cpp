/*
 * Compares the complete, ordered list of issue texts with an expected one, and asks that the
 * yes-or-no question agrees with whether that list is empty. The first tests use small
 * configurations written by hand. The last one passes randomly built configurations both to the
 * check and to a slow second implementation of the same rules, which walks records and slots in
 * plain loops. A change to a rule or a message text therefore has to be made in the hand-written
 * expectations and in that second implementation alike.
 */
#include "check/routing_check.h"

#include <gtest/gtest.h>

#include <random>

#include "app/app.h"
#include "exports/export_fixture.h"
#include "model/labels.h"
#include "model/video.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::slot_with;
using testing::video_channel;

const std::string kWarn = icon_to_string(icon::warning);

TEST(RoutingCheck, EmptyConfigurationHasNoIssues) {
    App app;
    EXPECT_TRUE(run_routing_check(app).empty());
    EXPECT_FALSE(routing_has_issues(app));
}

// Far-away ignored records that no slot carries: they change no result, but
// spread every kind's numbers so wide that the check cannot index them
// densely.
void spread_numbers(App& app) {
    // Still fits in 32 bits, whose largest value is 4,294,967,295. The true in each entry below is
    // the ignore flag; without it these records would themselves be reported as available but
    // unassigned.
    constexpr uint32_t far = 4'000'000'000u;
    app.madi_channels.push_back({far, far, "", true, ""});
    app.dante_channels.push_back({far, far, true, ""});
    app.waves_channels.push_back({far, far, true, ""});
    app.milan_channels.push_back({far, far, true, ""});
    app.aes_channels.push_back({far, "R", true, ""});
    app.embedded_channels.push_back({far, far, far, true, "", ""});
}

TEST(RoutingCheck, ThreeBlocksInOrder) {
    // Both rounds expect the same list, so the way the check looks numbers up must not show in its
    // result.
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "numbers spread wide" : "numbers dense");
        App app;
        // Three outcomes in one list: 1.03 L is in no slot and gets reported, 1.04 L is in no slot
        // either but is ignored, and 1.05 is carried by the fourth slot of Camera 1.
        app.madi_channels = {{1, 3, "L", false, ""}, {1, 4, "L", true, ""}, {1, 5, "", false, "Desk"}};
        app.dante_channels = {{2, 1, false, ""}};
        app.aes_channels = {{1, "L", true, ""}};
        app.embedded_channels = {{1, 2, 8, false, "", ""}};
        // The record in the list is ignored while this copy says it is not. The record decides, so
        // both slots holding the copy, CH1 and CH5, are expected as warnings.
        const AudioSource ignored_aes = AesChannel{1, "L", false, ""};  // copy's own flag is stale
        // Differs from its record in the description alone. It must still count as carrying MADI
        // 1.05, so that source is missing from the expected list.
        const AudioSource madi5_edited = MadiChannel{1, 5, "", false, "Old name"};
        // A copy whose record was deleted: judged by its own flag.
        const AudioSource deleted_ignored = DanteChannel{9, 9, true, ""};
        // CH2 is empty and gets reported, while CH3 is empty but muted and stays silent. The
        // fourth slot is muted too, yet the source in it counts as assigned.
        app.sdi_channels = {
            video_channel("Camera 1", VideoSourceType::SDI,
                          {slot_with("CH1", ignored_aes), slot_with("CH2"), slot_with("CH3", std::nullopt, true),
                           slot_with("Embedded 4", madi5_edited, true), slot_with("CH5", ignored_aes)}),
            video_channel("Cam 2", VideoSourceType::SDI, {slot_with("CH1", deleted_ignored)}),
        };
        // Switching the channel off does not exempt it: two lines about Cam 2 are still expected
        // below.
        app.sdi_channels[1].enabled = false;
        // The slot is named X but stands second, so its line reads "CH2 (X)": the number comes
        // from the position and the name follows in brackets.
        app.sdi_channels[1].assignments.push_back(slot_with("X"));
        if (spread) spread_numbers(app);

        // The first block follows the order of the kinds, the other two follow channels and then
        // slots. Camera 1 CH5 therefore comes before Cam 2 CH1, and both come before any line
        // about an empty slot.
        const std::vector<std::string> want{
            "🔍 MADI M 1.03 L (MADI 1.03 L) is available but unassigned",
            "🔍 Dante D 2.01 (Dante 2.01) is available but unassigned",
            "🔍 Embedded E 1.2 (Embedded 1.02) is available but unassigned",
            kWarn + " Camera 1 CH1 is assigned to muted AES A 1.01 L (AES 1.01 L)",
            kWarn + " Camera 1 CH5 is assigned to muted AES A 1.01 L (AES 1.01 L)",
            kWarn + " Cam 2 CH1 is assigned to muted Dante D 9.09 (Dante 9.09)",
            "📡 Camera 1 CH2 (CH2) has no audio assignment",
            "📡 Cam 2 CH2 (X) has no audio assignment",
        };
        EXPECT_EQ(run_routing_check(app), want);
        EXPECT_TRUE(routing_has_issues(app));
    }
}

TEST(RoutingCheck, IgnoreTestMatchesEmbeddedByGroupSizeToo) {
    App app;
    app.embedded_channels = {{1, 1, 8, true, "", ""}};
    // Same label, other group size: not that record, so the copy's flag counts.
    app.sdi_channels = {
        video_channel("C", VideoSourceType::SDI, {slot_with("CH1", EmbeddedChannel{1, 1, 16, false, "", ""})})};
    EXPECT_TRUE(run_routing_check(app).empty());
    EXPECT_FALSE(routing_has_issues(app));
    // Now group, index and group size all agree with the ignored record, so its flag replaces the
    // copy's false and one warning appears.
    app.sdi_channels[0].assignments[0].assigned = EmbeddedChannel{1, 1, 8, false, "", ""};
    ASSERT_EQ(run_routing_check(app).size(), 1u);
    EXPECT_TRUE(routing_has_issues(app));
}

TEST(RoutingCheck, StatusQuestionAgreesWithTheList) {
    // Each configuration has exactly one kind of issue, or none.
    App unassigned;
    unassigned.milan_channels = {{1, 1, false, ""}};
    App ignored;
    ignored.milan_channels = {{1, 1, true, ""}};
    ignored.sdi_channels = {
        video_channel("C", VideoSourceType::SDI, {slot_with("CH1", MilanChannel{1, 1, false, ""})})};
    App clean;
    clean.milan_channels = {{1, 1, false, ""}};
    // The copy's description "x" differs from the record's empty one and the second slot is empty
    // but muted; neither may count as an issue.
    clean.sdi_channels = {
        video_channel("C", VideoSourceType::SDI,
                      {slot_with("CH1", MilanChannel{1, 1, false, "x"}), slot_with("CH2", std::nullopt, true)})};
    // Comparing the two answers with each other catches a shortcut in the yes-or-no question that
    // leaves out one kind of issue.
    for (const App* app : {&unassigned, &ignored, &clean})
        EXPECT_EQ(routing_has_issues(*app), !run_routing_check(*app).empty());
    EXPECT_TRUE(run_routing_check(clean).empty());
}

TEST(RoutingCheck, SidesBeyondLeftAndRightKeepTheirOwnIdentity) {
    App app;
    // "L " with a trailing space is a side of its own. It is neither trimmed to L nor dropped,
    // which is why the expected text has two spaces before the bracket.
    app.madi_channels = {{1, 1, "L ", false, ""}, {1, 1, "X", false, ""}, {1, 1, "", false, ""}};
    app.sdi_channels = {
        video_channel("C", VideoSourceType::SDI, {slot_with("CH1", MadiChannel{1, 1, "X", false, ""})})};
    EXPECT_EQ(run_routing_check(app), (std::vector<std::string>{
                                          "🔍 MADI M 1.01 L  (MADI 1.01 L ) is available but unassigned",
                                          "🔍 MADI M 1.01 (MADI 1.01) is available but unassigned",
                                      }));
}

// The check as its rules read, written the slow way: labels compared as
// text, the ignore flag found by a linear search of the kind's list.
std::vector<std::string> reference_check(const App& app) {
    // The order of these loops fixes the order of the first block of messages, and also which
    // record is found first when two have the same numbers.
    std::vector<AudioSource> records;
    for (const auto& c : app.madi_channels) records.emplace_back(c);
    for (const auto& c : app.dante_channels) records.emplace_back(c);
    for (const auto& c : app.waves_channels) records.emplace_back(c);
    for (const auto& c : app.milan_channels) records.emplace_back(c);
    for (const auto& c : app.aes_channels) records.emplace_back(c);
    for (const auto& c : app.embedded_channels) records.emplace_back(c);
    const auto ignored = [](const AudioSource& s) { return std::visit([](const auto& c) { return c.muted; }, s); };
    const auto text = [](const AudioSource& s) {
        return std::string(kind_word(source_kind(s))) + " " + audio_source_short_label(s) + " (" +
               audio_source_label(s) + ")";
    };
    // The short label of an embedded source leaves out the group size, so that kind is compared
    // field by field. For the other kinds equal short labels are enough once the kinds agree.
    const auto same_numbers = [](const AudioSource& a, const AudioSource& b) {
        if (a.index() != b.index()) return false;
        if (const auto* x = std::get_if<EmbeddedChannel>(&a)) {
            const auto& y = std::get<EmbeddedChannel>(b);
            return x->group == y.group && x->index == y.index && x->group_size == y.group_size;
        }
        return audio_source_short_label(a) == audio_source_short_label(b);
    };

    std::vector<std::string> out;
    for (const AudioSource& record : records) {
        if (ignored(record)) continue;
        // Being carried is a looser match than same_numbers: kind word and short label suffice. An
        // embedded record 1.1 of group size 8 counts as carried by a copy of 1.1 with group size
        // 16, although that copy does not take over its ignore flag.
        bool carried = false;
        for (const SdiChannel& c : app.sdi_channels)
            for (const SdiAssignment& s : c.assignments)
                carried =
                    carried || (s.assigned && kind_word(source_kind(*s.assigned)) == kind_word(source_kind(record)) &&
                                audio_source_short_label(*s.assigned) == audio_source_short_label(record));
        if (!carried) out.push_back("🔍 " + text(record) + " is available but unassigned");
    }
    for (const SdiChannel& c : app.sdi_channels)
        for (size_t i = 0; i < c.assignments.size(); ++i) {
            const auto& copy = c.assignments[i].assigned;
            if (!copy) continue;
            // The copy's own flag is the fallback for a source without a record. The first
            // matching record overrides it and ends the search, so among repeated numbers the
            // earliest record decides.
            bool flag = ignored(*copy);
            for (const AudioSource& record : records)
                if (same_numbers(record, *copy)) {
                    flag = ignored(record);
                    break;
                }
            if (flag)
                out.push_back(kWarn + " " + c.name + " CH" + std::to_string(i + 1) + " is assigned to muted " +
                              text(*copy));
        }
    // A second pass over the same slots keeps these lines behind all the warnings; merging the
    // loops would mix the two blocks.
    for (const SdiChannel& c : app.sdi_channels)
        for (size_t i = 0; i < c.assignments.size(); ++i)
            if (!c.assignments[i].assigned && !c.assignments[i].muted)
                out.push_back("📡 " + c.name + " CH" + std::to_string(i + 1) + " (" + c.assignments[i].name +
                              ") has no audio assignment");
    return out;
}

// Small configurations drawn at random: numbers from a narrow range or
// spread wide, odd sides, repeated numbers, ignore flags, copies whose record
// was deleted or whose flags differ from their record's.
App random_configuration(std::mt19937& rng) {
    // Gives 0 to n - 1, so n must not be zero.
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    const bool wide = pick(3) == 0;
    // Narrow numbers are 0 to 3, which makes repeated records and matching copies frequent. In a
    // wide configuration about one number in four becomes 4,000,000,000 or one of the two values
    // below it.
    const auto number = [&] { return wide && pick(4) == 0 ? 4'000'000'000u - pick(3) : pick(4); };
    const std::string sides[] = {"", "L", "R", "X", "L "};
    const auto side = [&] { return sides[pick(5)]; };
    const auto flag = [&] { return pick(3) == 0; };

    App app;
    const uint32_t per_kind = pick(5);
    for (uint32_t i = 0; i < per_kind; ++i) {
        app.madi_channels.push_back({number(), number(), side(), flag(), ""});
        app.dante_channels.push_back({number(), number(), flag(), ""});
        app.waves_channels.push_back({number(), number(), flag(), ""});
        app.milan_channels.push_back({number(), number(), flag(), ""});
        app.aes_channels.push_back({number(), side(), flag(), ""});
        // Group sizes 1 and 2 let two embedded records share a label and still be different
        // records.
        app.embedded_channels.push_back({number(), number(), 1 + pick(2), flag(), "", ""});
    }
    // The return type must be spelled out, because the branches return different channel types
    // that a lambda could not unify by deduction.
    const auto any_source = [&]() -> AudioSource {
        switch (pick(6)) {
            case 0: return MadiChannel{number(), number(), side(), flag(), "d"};
            case 1: return DanteChannel{number(), number(), flag(), ""};
            case 2: return WavesChannel{number(), number(), flag(), ""};
            case 3: return MilanChannel{number(), number(), flag(), ""};
            case 4: return AesChannel{number(), side(), flag(), ""};
            default: return EmbeddedChannel{number(), number(), 1 + pick(2), flag(), "", ""};
        }
    };
    const uint32_t channels = pick(4);
    for (uint32_t c = 0; c < channels; ++c) {
        std::vector<SdiAssignment> slots;
        const uint32_t n = pick(6);
        for (uint32_t k = 0; k < n; ++k) {
            if (pick(4) == 0) {
                slots.push_back(slot_with("CH" + std::to_string(k + 1), std::nullopt, flag()));
                continue;
            }
            slots.push_back(slot_with("CH" + std::to_string(k + 1), any_source(), flag()));
        }
        app.sdi_channels.push_back(video_channel("V" + std::to_string(c), VideoSourceType::SDI, std::move(slots)));
    }
    return app;
}

TEST(RoutingCheck, AgreesWithTheRulesOnRandomConfigurations) {
    // The fixed seed repeats the same engine output on every run, so a failing round can be
    // reproduced by its number.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 1000; ++round) {
        const App app = random_configuration(rng);
        const std::vector<std::string> want = reference_check(app);
        ASSERT_EQ(run_routing_check(app), want) << "round " << round;
        ASSERT_EQ(routing_has_issues(app), !want.empty()) << "round " << round;
    }
}

}  // namespace
}  // namespace tarrow
