/*
 * Covers the path of a legacy project: JSON text is read into a RoutingConfiguration, converted
 * into the current channel lists under a size bound, and saved in the current format. Small
 * helpers splice JSON text together, so a test can put in malformed values that a serializer would
 * not write. Reading decides whether the text is a legacy file at all; conversion numbers the
 * channels, turns ids into slot copies and refuses results that would save too large. The golden
 * test runs the whole path against stored files.
 */
#include "model/legacy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "model/project_file.h"
#include "model/uuid.h"

namespace tarrow {
namespace {

// Default id of audio records and the fixed id of every video record built here, so records share
// it unless a test passes another.
constexpr const char* kId = "00112233-4455-6677-8899-aabbccddeeff";

// The lists are raw JSON and go in unchecked. Author and the buzz-out fields are left out, which
// makes this the minimal accepted object; extra lands just before the closing brace and must bring
// its own leading comma.
std::string legacy_root(const std::string& madi = "[]", const std::string& aes = "[]", const std::string& sdi = "[]",
                        const std::string& extra = "") {
    return R"({"name":"old","madi_channels":)" + madi + R"(,"aes_channels":)" + aes + R"(,"sdi_channels":)" + sdi +
           R"(,"created_at":"c","modified_at":"m")" + extra + "}";
}
// Name and id are not escaped, so a quote or backslash in them would change the JSON around them.
std::string audio(const std::string& name, const std::string& id = kId) {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","description":"","enabled":true})";
}
// max is text rather than a number so that tests can write -1, 2.0 or 4294967296, none of which a
// uint32_t could carry. ids is a complete JSON array.
std::string video(const std::string& max, const std::string& ids = "[]") {
    return std::string(R"({"id":")") + kId + R"(","name":"v","channel_number":1,"assigned_audio_channels":)" + ids +
           R"(,"max_audio_channels":)" + max + "}";
}

TEST(LegacyRead, RefusesWhatIsNotALegacyFile) {
    // Each row departs from the accepted form in one respect, apart from the current-format file,
    // which lacks several legacy fields and must not be taken for an old one. The root array form
    // takes exactly nine values, hence the rows with 8 and 10. 4294967296 is one past the largest
    // 32-bit value, and 2.0 is refused for its fraction although its value is whole.
    const std::pair<const char*, std::string> cases[] = {
        {"empty text", ""},
        {"byte-order mark", "\xEF\xBB\xBF" + legacy_root()},
        {"trailing value", legacy_root() + " []"},
        {"no created_at", R"({"name":"o","madi_channels":[],"aes_channels":[],"sdi_channels":[],"modified_at":"m"})"},
        {"no modified_at", R"({"name":"o","madi_channels":[],"aes_channels":[],"sdi_channels":[],"created_at":"c"})"},
        {"name twice", legacy_root("[]", "[]", "[]", R"(,"name":"x")")},
        {"root array of 8", R"(["o","","","",[],[],[],"c"])"},
        {"root array of 10", R"(["o","","","",[],[],[],"c","m",1])"},
        {"current-format file", R"({"name":"n","version":"2.1","madi_channels":[],"sdi_channels":[]})"},
        {"audio id not a UUID", legacy_root("[" + audio("MADI Ch 1", "nope") + "]")},
        {"audio without enabled", legacy_root(R"([{"id":")" + std::string(kId) + R"(","name":"","description":""}])")},
        {"slot id not a UUID", legacy_root("[]", "[]", "[" + video("2", R"(["x"])") + "]")},
        {"max_audio_channels -1", legacy_root("[]", "[]", "[" + video("-1") + "]")},
        {"max_audio_channels 2.0", legacy_root("[]", "[]", "[" + video("2.0") + "]")},
        {"max_audio_channels 4294967296", legacy_root("[]", "[]", "[" + video("4294967296") + "]")},
    };
    for (const auto& [label, text] : cases) {
        auto result = read_routing_configuration(text);
        EXPECT_FALSE(result.ok()) << label;
    }
}

// Each legacy record's required fields, the lengths its array form takes and
// its name in the texts.
TEST(LegacyRead, ErrorNamesTheFieldTheRecordAndTheLengthsItTakes) {
    // An error inside a list starts with the path to the record, with indexes from 0; an error at
    // the root has no path. A missing field is reported at the record, a repeated one at the field
    // itself. The second AES record gets its repeated id by writing one first and then appending
    // audio() without its opening brace, which substr(1) cuts off.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name":"o","madi_channels":[],"sdi_channels":[],"created_at":"c","modified_at":"m"})",
         "missing field `aes_channels` in RoutingConfiguration"},
        {R"(["o","","","",[],[],[],"c"])", "invalid length 8, expected 9 values for RoutingConfiguration"},
        {legacy_root(R"([{"id":")" + std::string(kId) + R"(","name":"","description":""}])"),
         "at madi_channels[0]: missing field `enabled` in AudioChannel"},
        {legacy_root("[]", "[" + audio("AES 1") + R"(,{"id":")" + kId + "\"," + audio("AES 2").substr(1) + "]"),
         "at aes_channels[1].id: field given twice in AudioChannel"},
        {legacy_root("[]", "[]", std::string(R"([{"id":")") + kId + R"(","name":"v","assigned_audio_channels":[]}])"),
         "at sdi_channels[0]: missing field `channel_number` in LegacySdiChannel"},
    };
    for (const auto& [text, error] : cases) {
        auto result = read_routing_configuration(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error(), error) << text;
    }
}

// One video channel whose slots all name the same id, with as many ids as slots. At the default
// 65536 slots the text is about 2.5 MB.
std::string slots_naming(const std::string& id, int slots = 65536) {
    std::string ids = "[";
    for (int k = 0; k < slots; ++k) ids += (k == 0 ? "\"" : ",\"") + id + "\"";
    return "[" + video(std::to_string(slots), ids + "]") + "]";
}
// The channels carry no ids, so their slots are all empty and cost only their own fixed text when
// saved.
std::string channels_of(int channels, const std::string& max) {
    std::string list = "[";
    for (int i = 0; i < channels; ++i) list += (i == 0 ? "" : ",") + video(max);
    return list + "]";
}
// Must differ from kId, which the MADI channel in the size test carries; otherwise slots naming
// AES would find that channel and copy it.
const std::string kAesId = "22222222-2222-4222-8222-222222222201";

// The converted configuration at the released bound, checked to convert.
ConvertedConfiguration converted(const RoutingConfiguration& record) {
    auto out = convert_legacy_configuration(record, kMaxProjectFileBytes);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. A failed conversion is recorded and the caller goes on with empty
    // lists.
    EXPECT_TRUE(out.ok()) << out.error();
    return out.ok() ? std::move(out).value() : ConvertedConfiguration{};
}

// What a converted configuration saves to with the shortest header.
uint64_t saved_size(ConvertedConfiguration&& lists) {
    NewAudioConfiguration saved;
    // Moves the lists out of the argument, so only the size is left to use afterwards.
    move_configuration_lists(std::move(lists), saved);
    return pretty_configuration_size(saved);
}

// A legacy file of a few megabytes can name more slots, or copy one long
// description into more slots, than a project file of 256 MiB holds; it is
// refused before any of it is converted (a huge slot count would otherwise
// stop the run under the sanitizers).
TEST(LegacyConversion, RefusesAProjectThatWouldSaveBeyondTheBound) {
    // 4096 bytes copied into 65536 slots is 268435456 bytes, exactly the bound before any other
    // text is counted. The file itself holds the description once and stays small.
    const std::string long_madi = R"([{"id":")" + std::string(kId) + R"(","name":"MADI Ch 1","description":")" +
                                  std::string(4096, 'd') + R"(","enabled":true}])";
    const std::string aes = "[" + audio("AES 1", kAesId) + "]";
    // 40 channels of 65536 slots make 2621440 slots, which leaves about 102 bytes for each, less
    // than an empty slot needs. One channel of 65537 slots has nearly 4096 bytes for each and
    // fits, so the count alone is no ground for refusal. The two rows with 65536 ids differ only
    // in whether the id belongs to a MADI channel.
    const struct {
        const char* label;
        std::string text;
        bool converts;
    } cases[] = {
        {"4294967295 slots", legacy_root("[]", "[]", "[" + video("4294967295") + "]"), false},
        {"40 channels of 65536 slots", legacy_root("[]", "[]", channels_of(40, "65536")), false},
        // The copies alone make 256 MiB.
        {"65536 slots copying 4 KiB", legacy_root(long_madi, aes, slots_naming(kId)), false},
        // Slots naming the AES channel stay empty: nothing is copied.
        {"65536 slots naming AES", legacy_root(long_madi, aes, slots_naming(kAesId)), true},
        {"one channel of 65537 slots", legacy_root("[]", "[]", "[" + video("65537") + "]"), true},
    };
    for (const auto& c : cases) {
        auto record = read_routing_configuration(c.text);
        // Reading has to succeed even for the oversized rows, so that the refusal is known to come
        // from the conversion.
        ASSERT_TRUE(record.ok()) << c.label << ": " << record.error();
        const auto out = convert_legacy_configuration(std::move(record).value(), kMaxProjectFileBytes);
        EXPECT_EQ(out.ok(), c.converts) << c.label;
        if (!out.ok()) {
            EXPECT_EQ(out.error(), "the converted project would save to more than 268435456 bytes") << c.label;
        }
    }
}

// The refusal before converting never refuses what saves within the bound:
// each of these converts with a bound of exactly what it saves to.
TEST(LegacyConversion, WhatSavesWithinTheBoundConverts) {
    // The second description holds characters that are longer in JSON than in memory: a quote
    // takes two bytes and U+0001 takes six. A size worked out from the plain string length would
    // come out wrong for each slot that copies it.
    const std::string madi = "[" + audio("MADI Ch 1", "11111111-1111-4111-8111-111111111101") + "," +
                             R"({"id":"11111111-1111-4111-8111-111111111102","name":"MADI Ch 2",)"
                             R"("description":"\"quoted\"\n\u0001 and \u00e9","enabled":false}])";
    // The rows cover the places where a size estimate could count too much: lists with no entries,
    // slots with nothing assigned, an id with no slot to go to, and 40 slots of which only the
    // first has an id.
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"no channels", legacy_root()},
        {"empty slots", legacy_root("[]", "[]", channels_of(3, "5000"))},
        {"a channel without slots", legacy_root("[]", "[]", "[" + video("0", R"(["11111111-1111-4111-8111-111111111101"])") + "]")},
        {"slots copying descriptions", legacy_root(madi, "[]", slots_naming("11111111-1111-4111-8111-111111111102", 3000))},
        {"slots past their ids", legacy_root(madi, "[]", "[" + video("40", R"(["11111111-1111-4111-8111-111111111101"])") + "]")},
    };
    for (const auto& c : cases) {
        auto record = read_routing_configuration(c.text);
        ASSERT_TRUE(record.ok()) << c.label << ": " << record.error();
        // The first conversion runs under the full bound and only measures. It works from the
        // record without consuming it, so the same record can be moved into the second one, where
        // an estimate even one byte too high would be a refusal.
        const uint64_t size = saved_size(converted(record.value()));
        const auto at_size = convert_legacy_configuration(std::move(record).value(), size);
        EXPECT_TRUE(at_size.ok()) << c.label << ": " << size;
    }
}

TEST(LegacyRead, AcceptsObjectAndArrayForms) {
    auto minimal = read_routing_configuration(legacy_root());
    ASSERT_TRUE(minimal.ok()) << minimal.error();
    EXPECT_EQ(minimal->name, "old");
    EXPECT_TRUE(minimal->author.empty() && minimal->buzz_out_completed_by.empty() &&
                minimal->buzz_out_completed_at.empty());

    // In the array form position decides the field, at the root and in nested records alike, so
    // the values have to follow the field order. The video record also takes the channel number to
    // the top of the 32-bit range.
    auto as_array = read_routing_configuration(
        std::string(R"(["o","a","b","t",[[")") + kId + R"(","MADI Ch 3","d",false]],[],[[")" + kId +
        R"(","v",4294967295,[],65536]],"c","m"])");
    ASSERT_TRUE(as_array.ok()) << as_array.error();
    EXPECT_EQ(as_array->author, "a");
    EXPECT_EQ(as_array->madi_channels.at(0).name, "MADI Ch 3");
    EXPECT_FALSE(as_array->madi_channels.at(0).enabled);
    EXPECT_EQ(as_array->sdi_channels.at(0).channel_number, 4294967295u);
    EXPECT_EQ(as_array->sdi_channels.at(0).max_audio_channels, 65536u);
}

TEST(LegacyConversion, MadiChannelNumbering) {
    struct Case {
        const char* name;
        size_t position;
        uint32_t n;
    };
    // Every "MADI Ch " is removed and what remains must be digits, with an optional plus sign and
    // leading zeros, giving a number from 1 to 4294967295. Anything else falls back to the
    // position in the list plus one, so "Desk MADI Ch 3" at position 5 becomes 6. The match is
    // case-sensitive.
    const Case cases[] = {
        {"MADI Ch 1", 0, 1},
        {"MADI Ch 2", 1, 2},
        {"Spare", 2, 3},
        {"MADI Ch +08", 3, 8},
        {"MADI Ch7", 4, 5},  // no "MADI Ch " to remove, so no number
        {"MADI Ch 17", 0, 17},
        {"MADI Ch 64", 0, 64},
        {"MADI Ch 007", 0, 7},
        {"MADI Ch 4294967295", 0, 4294967295u},
        {"MADI Ch 4294967296", 5, 6},
        {"MADI Ch -3", 5, 6},
        {"Desk MADI Ch 3", 5, 6},
        {"MADI Ch 3 L", 5, 6},
        {"MADI Ch ", 5, 6},
        {"MADI Ch +", 5, 6},
        {"MADI Ch 1MADI Ch 2", 5, 12},  // both markers removed: "12"
        {"madi ch 3", 5, 6},
        {"MADI Ch 0", 5, 6},  // 0 has no place in the pairing
        {"MADI Ch 00", 9, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(legacy_madi_channel_number(c.name, c.position), c.n) << c.name;
}

TEST(LegacyConversion, NumbersSourcesAndFillsSlotsFromMadiIds) {
    // Channel numbers pair up as left and right: odd n gives L, even n gives R, and the pair is (n
    // + 1) / 2. Here 1 and 2 become 1 L and 1 R, "Spare" takes 3 from its position and becomes 2
    // L, +08 becomes 4 R, and "MADI Ch7" falls back to 5 and becomes 3 L. The last record repeats
    // the id of the second on purpose.
    const std::string madi = "[" + audio("MADI Ch 1", "11111111-1111-4111-8111-111111111101") + "," +
                             audio("MADI Ch 2", "11111111-1111-4111-8111-111111111102") + "," +
                             audio("Spare", "11111111-1111-4111-8111-111111111103") + "," +
                             audio("MADI Ch +08", "11111111-1111-4111-8111-111111111104") + "," +
                             audio("MADI Ch7", "11111111-1111-4111-8111-111111111102") + "]";
    // AES channels are paired by position alone; the names carry no number and are not kept.
    const std::string aes = "[" + audio("x", "22222222-2222-4222-8222-222222222201") + "," + audio("y") + "," +
                            audio("z") + "]";
    // Slot 1: duplicate id, the first channel wins; slot 2: an AES id; slot 3:
    // unknown id; slot 4: past the id list; ids past the slot count ignored.
    const std::string sdi =
        "[" +
        video("4", R"(["11111111-1111-4111-8111-111111111102","22222222-2222-4222-8222-222222222201",)"
                   R"("44444444-4444-4444-8444-444444444444"])") +
        "," + video("0", R"(["11111111-1111-4111-8111-111111111101"])") + "]";
    auto record = read_routing_configuration(legacy_root(madi, aes, sdi));
    ASSERT_TRUE(record.ok()) << record.error();
    // The record is converted as a copy because its MADI list is compared with the converted
    // header at the end.
    const ConvertedConfiguration out = converted(record.value());

    const std::vector<MadiChannel> expected_madi = {
        {1, 1, "L", false, ""}, {1, 1, "R", false, ""}, {1, 2, "L", false, ""}, {1, 4, "R", false, ""},
        {1, 3, "L", false, ""}};
    EXPECT_EQ(out.madi_channels, expected_madi);
    const std::vector<AesChannel> expected_aes = {{1, "L", false, ""}, {1, "R", false, ""}, {2, "L", false, ""}};
    EXPECT_EQ(out.aes_channels, expected_aes);
    EXPECT_TRUE(out.dante_channels.empty() && out.waves_channels.empty() && out.milan_channels.empty() &&
                out.embedded_channels.empty() && out.video_groups.empty());

    ASSERT_EQ(out.sdi_channels.size(), 2u);
    const SdiChannel& first = out.sdi_channels[0];
    EXPECT_EQ(first.id, *parse_uuid(kId));
    EXPECT_EQ(first.embedded_audio_count, 4u);
    ASSERT_EQ(first.assignments.size(), 4u);
    EXPECT_EQ(first.assignments[0].name, "Embedded 1");
    EXPECT_EQ(first.assignments[3].name, "Embedded 4");
    // The second and fifth MADI channels share this id; taking the later one would put 3 L here
    // instead of 1 R.
    EXPECT_EQ(first.assignments[0].assigned, AudioSource{expected_madi[1]});
    for (int k = 1; k < 4; ++k) {
        EXPECT_FALSE(first.assignments[k].assigned) << k;
        EXPECT_FALSE(first.assignments[k].muted) << k;
    }
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.source_type, VideoSourceType::SDI);
    // The record lists one id but allows no slots, and the slot count wins.
    EXPECT_TRUE(out.sdi_channels[1].assignments.empty());
    EXPECT_EQ(out.sdi_channels[1].embedded_audio_count, 0u);

    EXPECT_EQ(out.header.created_at, "c");
    // Conversion sets a new modification time but keeps the creation time.
    EXPECT_NE(out.header.modified_at, "m");
    EXPECT_EQ(out.header.madi_channels, record->madi_channels);
}

TEST(LegacyConversion, IgnoreFlagAndDescriptionCarryIntoSlotCopies) {
    const std::string madi = R"([{"id":")" + std::string(kId) + R"(","name":"MADI Ch 3","description":"Host","enabled":false}])";
    auto record = read_routing_configuration(legacy_root(madi, "[]", "[" + video("1", std::string(R"([")") + kId + "\"]") + "]"));
    ASSERT_TRUE(record.ok()) << record.error();
    const ConvertedConfiguration out = converted(record.value());
    // enabled turns into its opposite, the ignore flag, so false in the old file gives true here.
    // The number 3 becomes pair 2, side L.
    const MadiChannel expected{1, 2, "L", true, "Host"};
    EXPECT_EQ(out.madi_channels.at(0), expected);
    EXPECT_EQ(out.sdi_channels.at(0).assignments.at(0).assigned, AudioSource{expected});
}

// Binary mode keeps line endings as they are, since the golden test compares whole texts. A file
// that cannot be opened gives an empty string, which the reader then refuses.
std::string read_data_file(const std::string& name) {
    std::ifstream in(std::string(TARROW_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A small legacy file, converted and saved in the current format. The save
// time is "now", so it is normalised before the texts are compared.
TEST(LegacyGolden, ConvertedFileIsWrittenInTheCurrentFormat) {
    auto record = read_routing_configuration(read_data_file("legacy_small.json"));
    ASSERT_TRUE(record.ok()) << record.error();
    const ConvertedConfiguration out = converted(record.value());
    // The header goes over field by field, and the version is set here because the legacy record
    // has none. The lists not copied stay empty, as a legacy file has no channels of those kinds.
    NewAudioConfiguration saved;
    saved.name = out.header.name;
    saved.version = "2.1";
    saved.author = out.header.author;
    saved.buzz_out_completed_by = out.header.buzz_out_completed_by;
    saved.buzz_out_completed_at = out.header.buzz_out_completed_at;
    saved.madi_channels = out.madi_channels;
    saved.aes_channels = out.aes_channels;
    saved.sdi_channels = out.sdi_channels;
    saved.created_at = out.header.created_at;
    saved.modified_at = out.header.modified_at;
    auto text = json_to_string_pretty_configuration(saved);
    ASSERT_TRUE(text.ok()) << text.error();
    // The fraction may be absent or have 3, 6 or 9 digits, depending on the moment of the run.
    const std::regex now(R"("modified_at": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00")");
    // Checked first, so that a time in another form fails here and not as a difference between two
    // long texts.
    ASSERT_TRUE(std::regex_search(text.value(), now));
    EXPECT_EQ(std::regex_replace(text.value(), now, R"("modified_at": "NOW")"), read_data_file("legacy_small_converted.trwc"));
}

// A new header has both times filled in from the start, while its author and channel lists are
// empty.
TEST(Header, NewConfiguration) {
    const RoutingConfiguration header = new_configuration();
    EXPECT_EQ(header.name, "New Configuration");
    EXPECT_TRUE(header.author.empty() && header.madi_channels.empty() && header.sdi_channels.empty());
    EXPECT_FALSE(header.created_at.empty());
    EXPECT_FALSE(header.modified_at.empty());
}

}  // namespace
}  // namespace tarrow
