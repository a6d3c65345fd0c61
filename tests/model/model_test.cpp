/*
 * Tests the small building blocks of the model: gathering usable audio sources, creating and
 * resizing video channels, and turning ids and times into text and back. The tests stand alone
 * except for the wall clock, which is shared by the process and has to be put back after use. For
 * ids and times the parsers take several spellings, while the formatters write a single one.
 */
#include <gtest/gtest.h>

#include <regex>

#include "model/sources.h"
#include "model/time_text.h"
#include "model/uuid.h"
#include "model/video.h"

namespace tarrow {
namespace {

TEST(Sources, CollectActiveSkipsIgnoredAndAppends) {
    std::vector<AudioSource> out{AudioSource{AesChannel{9, "L", false, ""}}};
    // The third entry equals the first and is still collected, so the function filters by the
    // ignore flag but does not remove duplicates.
    std::vector<MadiChannel> madi{{1, 1, "L", false, "a"}, {1, 1, "R", true, "b"}, {1, 1, "L", false, "a"}};
    collect_active_madi_sources(madi, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(source_kind(out[0]), SourceKind::Aes);
    EXPECT_EQ(std::get<MadiChannel>(out[1]), madi[0]);
    EXPECT_EQ(std::get<MadiChannel>(out[2]), madi[2]);

    // Neither a list of only ignored channels nor an empty list may add to or clear what was
    // collected before.
    std::vector<EmbeddedChannel> all_ignored{{1, 1, 8, true, "", ""}};
    collect_active_embedded_sources(all_ignored, out);
    collect_active_embedded_sources({}, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(Sources, CopyKeepsEveryField) {
    AudioSource s = EmbeddedChannel{3, 4, 16, true, "desc", "Camera 1"};
    EXPECT_EQ(std::get<EmbeddedChannel>(copy_audio_source(s)), std::get<EmbeddedChannel>(s));
}

TEST(VideoChannel, NewChannelHasFreshSlotsAndRandomV4Id) {
    SdiChannel a = new_sdi_channel(3, 16);
    EXPECT_EQ(a.name, "SDI 3");
    EXPECT_EQ(a.channel_number, 3u);
    EXPECT_EQ(a.embedded_audio_count, 16u);
    ASSERT_EQ(a.assignments.size(), 16u);
    EXPECT_EQ(a.assignments[0].name, "CH1");
    EXPECT_EQ(a.assignments[15].name, "CH16");
    EXPECT_TRUE(a.enabled);
    EXPECT_TRUE(a.location.empty());
    EXPECT_EQ(a.source_type, VideoSourceType::SDI);
    EXPECT_FALSE(a.group_id.has_value());
    std::string id = uuid_to_string(a.id);
    // In the 8-4-4-4-12 text form, index 14 is the version digit and index 19 the variant digit,
    // which is 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_NE(new_sdi_channel(3, 16).id, a.id);

    SdiChannel empty = new_sdi_channel(1, 0);
    EXPECT_TRUE(empty.assignments.empty());
    EXPECT_EQ(empty.embedded_audio_count, 0u);
}

TEST(VideoChannel, ResizeWorksFromTheRealSlotCount) {
    SdiChannel c = new_sdi_channel(1, 16);
    ASSERT_EQ(c.assignments.size(), 16u);
    // Slot 10 lies beyond the coming cut to 8. Growing back to 16 must give a fresh slot, not
    // bring the old assignment back.
    c.assignments[10].assigned = MadiChannel{1, 1, "L", false, ""};
    set_embedded_audio_count(c, 8);
    ASSERT_EQ(c.assignments.size(), 8u);
    set_embedded_audio_count(c, 16);
    ASSERT_EQ(c.assignments.size(), 16u);
    EXPECT_FALSE(c.assignments[10].assigned.has_value());
    EXPECT_EQ(c.assignments[8].name, "CH9");

    // Converted channels keep their slot names; new slots follow as CH<n>.
    SdiChannel legacy = new_sdi_channel(1, 0);
    for (int k = 1; k <= 4; ++k) legacy.assignments.push_back(SdiAssignment{.name = "Embedded " + std::to_string(k)});
    legacy.embedded_audio_count = 4;
    // New slots are numbered by their place in the list, so the fifth is CH5 whatever the first
    // four are called.
    set_embedded_audio_count(legacy, 6);
    ASSERT_EQ(legacy.assignments.size(), 6u);
    EXPECT_EQ(legacy.assignments[3].name, "Embedded 4");
    EXPECT_EQ(legacy.assignments[4].name, "CH5");
    EXPECT_EQ(legacy.assignments[5].name, "CH6");

    // A file may claim more slots than it lists; the count is not trusted.
    SdiChannel claimed = new_sdi_channel(1, 8);
    // Count and list disagree here: 16 claimed, 8 present. Comparing the request with the stored
    // count would find nothing to do and leave 8 slots.
    claimed.embedded_audio_count = 16;
    set_embedded_audio_count(claimed, 16);
    ASSERT_EQ(claimed.assignments.size(), 16u);
    EXPECT_EQ(claimed.assignments[8].name, "CH9");
}

TEST(Uuid, AcceptsTheFourFormsInEitherCase) {
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const char* accepted[] = {
        "0f8fad5b-d9cb-469f-a165-70867728950e",
        "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "0f8fad5bd9cb469fa16570867728950e",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}",
        "urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
    };
    for (const char* text : accepted) {
        auto id = parse_uuid(text);
        ASSERT_TRUE(id.has_value()) << text;
        EXPECT_EQ(uuid_to_string(*id), canonical);
    }
    // Near misses of the accepted forms: one digit short, the prefix in capitals, an underscore
    // for a hyphen, a missing closing brace, a letter outside hexadecimal and a trailing blank.
    // Only the hexadecimal digits may vary in case.
    const char* refused[] = {
        "", "0f8fad5b-d9cb-469f-a165-70867728950",  "URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e",
        "0f8fad5b-d9cb-469f-a165_70867728950e",     "{0f8fad5b-d9cb-469f-a165-70867728950e",
        "0f8fad5bd9cb469fa16570867728950g",         "0f8fad5b-d9cb-469f-a165-70867728950e ",
    };
    for (const char* text : refused) EXPECT_FALSE(parse_uuid(text).has_value()) << text;
}

TEST(TimeText, FractionOnlyWhenNotZero) {
    using namespace std::chrono;
    SystemTime base = sys_days{year{2025} / 3 / 14} + hours{9} + minutes{26} + seconds{53};
    struct Case {
        nanoseconds extra;
        const char* text;
    } cases[] = {
        {nanoseconds{0}, "2025-03-14T09:26:53+00:00"},
        {milliseconds{250}, "2025-03-14T09:26:53.250+00:00"},
        {microseconds{1500}, "2025-03-14T09:26:53.001500+00:00"},
        {nanoseconds{7}, "2025-03-14T09:26:53.000000007+00:00"},
        {nanoseconds{100000001}, "2025-03-14T09:26:53.100000001+00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_time_text(base + c.extra), c.text);
    EXPECT_TRUE(std::regex_match(current_time_text(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")));
}

TEST(TimeText, ParsesRfc3339IntoUtcAndFormatsForReports) {
    const struct {
        const char* text;
        const char* report;  // nullptr: refused
    } cases[] = {
        {"2024-03-01T23:30:00-02:00", "2024-03-02 01:30 UTC"},
        {"2025-03-14T09:26:53.250+00:00", "2025-03-14 09:26 UTC"},
        {"2025-03-14t09:26:53Z", "2025-03-14 09:26 UTC"},
        {"2025-03-14 00:10:00+05:30", "2025-03-13 18:40 UTC"},
        {"2024-02-29T12:00:00z", "2024-02-29 12:00 UTC"},
        {"", nullptr},
        {"2025-02-29T12:00:00Z", nullptr},
        {"2025-03-14T24:00:00Z", nullptr},
        {"2025-03-14T09:26:53", nullptr},
        {"2025-03-14T09:26:53.Z", nullptr},
        {"2025-03-14T09:26:53Z ", nullptr},
        {"2025-3-14T09:26:53Z", nullptr},
        {"2025-03-14T09:26:53+0200", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_time_text(c.text);
        if (!c.report) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(format_report_time(*parsed), c.report) << c.text;
        }
    }
    // Round trip of the stored form, fraction included.
    const std::string stored = "2025-03-14T09:26:53.000000007+00:00";
    // Seven nanoseconds must survive, so parsing may not go through a coarser unit.
    EXPECT_EQ(format_time_text(*parse_time_text(stored)), stored);
}

TEST(TimeText, StoredTimesReadTheInstalledClock) {
    using namespace std::chrono;
    const SystemTime fixed = sys_days{year{2026} / 12 / 17} + hours{8} + milliseconds{5};
    // The clock stays installed for the whole process until it is replaced.
    set_wall_clock([fixed] { return fixed; });
    EXPECT_EQ(current_time_text(), "2026-12-17T08:00:00.005+00:00");
    // An empty function brings the real clock back; without this, later tests in the same run
    // would read the fixed time.
    set_wall_clock({});
    EXPECT_NE(current_time_text(), "2026-12-17T08:00:00.005+00:00");
}

}  // namespace
}  // namespace tarrow
