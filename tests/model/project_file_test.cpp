/*
 * Checks how the JSON text of a NewAudioConfiguration is read and written. Small builders put a
 * fragment into an otherwise valid document, so a table row need only spell out the part under
 * test. The read tests pass such texts to json_from_str_new_audio_configuration and look at
 * acceptance, the resulting values and the exact error wording. The write tests compare
 * json_to_string_pretty_configuration with literal text, with a document built through
 * nlohmann::ordered_json, and with its own output under a size limit. The last tests join both
 * directions, by round trips over sample configurations and by a stored input and output pair.
 */
#include "model/project_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "model/record_json.h"
#include "sample_configuration.h"

namespace tarrow {
namespace {

// Its 36 characters matter: one case overwrites exactly 36 characters of the channel text, and
// another uses kId + 1 to drop the first digit and get an id of 35 characters. The letters are
// lower case because the layout test expects the id to be written that way.
constexpr const char* kId = "00112233-4455-6677-8899-aabbccddeeff";

// The first two arguments are complete JSON values, so passing "null" puts null where a list
// belongs. extra is pasted in just before the closing brace and therefore has to start with its
// own comma, as in ,"deep":[].
std::string root(const std::string& madi = "[]", const std::string& sdi = "[]", const std::string& extra = "") {
    return R"({"name":"n","version":"2.1","madi_channels":)" + madi + R"(,"sdi_channels":)" + sdi + extra + "}";
}
std::string with_madi(const std::string& record) { return root("[" + record + "]"); }
// The text starts with {"id":" which is 7 characters long, so the id occupies positions 7 to 42.
// The "id not a UUID" case relies on this when it calls replace(7, 36, ...); putting another
// member first would make it overwrite something else. As in root, extra must bring its leading
// comma.
std::string channel(const std::string& assignments = "[]", const std::string& extra = "") {
    return std::string(R"({"id":")") + kId + R"(","name":"c","channel_number":1,"embedded_audio_count":0,)" +
           R"("assignments":)" + assignments + R"(,"enabled":true)" + extra + "}";
}
// The default channel with one member's text replaced.
std::string channel_replacing(const std::string& member, const std::string& replacement) {
    std::string text = channel();
    // Only the first occurrence is replaced, and member must match the built text exactly, without
    // spaces. If it is not found, find gives npos and replace throws std::out_of_range, so a
    // misspelt member cannot quietly test the unchanged channel.
    text.replace(text.find(member), member.size(), replacement);
    return text;
}
std::string with_channel(const std::string& ch) { return root("[]", "[" + ch + "]"); }
// The slot becomes the single entry of assignments in the single channel, so errors about it carry
// the path sdi_channels[0].assignments[0].
std::string with_slot(const std::string& slot) { return with_channel(channel("[" + slot + "]")); }
// source is the whole value of assigned, not just the record. A valid one is an object with one
// key naming the kind, such as {"Madi":{...}}.
std::string with_source(const std::string& source) {
    return with_slot(R"({"name":"CH1","muted":false,"assigned":)" + source + "}");
}
// The argument is placed between the list's brackets unchanged, so it may hold several groups
// separated by commas; one case below passes two. The group list is an optional member of the root
// and goes in through extra.
std::string with_group(const std::string& group) { return root("[]", "[]", R"(,"video_groups":[)" + group + "]"); }
// For depth 3 and inner "1" the result is [[[1]]]. An empty inner leaves the innermost array
// empty, which is still valid JSON, so a refusal then comes from the depth and not from the
// syntax.
std::string nested_arrays(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}
// A valid MADI record in object form. It is used under the right variant key, under wrongly spelt
// keys and under the key of another kind, so that the key alone decides the outcome.
const std::string kMadi = R"({"major":1,"minor":2,"side":"L","muted":false,"description":"d"})";

// The text is an owning std::string because most rows are built by concatenation at run time; a
// plain pointer would be left dangling. The label is a literal and is what identifies the row when
// it fails.
struct FailCase {
    const char* label;
    std::string text;
};

// The rows probe closely around what the accepting test allows, so a change to the reader's rules
// normally needs a row in both. For example, urn:uuid: before a group_id is accepted while
// URN:UUID: is refused, and 4294967295 fits major while 4294967296 does not.
TEST(ProjectFileRead, RefusesEveryBreachOfTheRules) {
    // Numbers are judged by their spelling as well as their value: 1.0 and 1e2 are whole numbers
    // but are refused for an integer field. The upper bounds are probed one step out, with 2^32
    // for a 32-bit field, 2^64 for the slot count and 256 for a colour component. Array forms are
    // tried one value too short and one too long. A raw string literal has no escapes, so the \x01
    // byte stands in an ordinary literal between two raw ones.
    const FailCase cases[] = {
        // The text as a whole
        {"byte-order mark", "\xEF\xBB\xBF" + root()},
        {"empty text", ""},
        {"whitespace only", " \n\t "},
        {"character after the root", root() + " x"},
        {"second JSON value", root() + "\n{}"},
        {"form feed is not whitespace", root() + "\f"},
        {"raw control character in a string", R"({"name":"a)" "\x01" R"(","version":"","madi_channels":[],"sdi_channels":[]})"},
        {"raw line break in a string", "{\"name\":\"a\nb\",\"version\":\"\",\"madi_channels\":[],\"sdi_channels\":[]}"},
        {"lone high surrogate", R"({"name":"\ud800","version":"","madi_channels":[],"sdi_channels":[]})"},
        {"lone low surrogate", R"({"name":"\udc00","version":"","madi_channels":[],"sdi_channels":[]})"},
        {"invalid UTF-8", "{\"name\":\"\xff\",\"version\":\"\",\"madi_channels\":[],\"sdi_channels\":[]}"},
        {"undefined escape", R"({"name":"\q","version":"","madi_channels":[],"sdi_channels":[]})"},
        {"unbalanced brackets", root().substr(1)},
        // Root
        {"root is a string", R"("n")"},
        {"root is null", "null"},
        {"no version", R"({"name":"n","madi_channels":[],"sdi_channels":[]})"},
        {"number as version", R"({"name":"n","version":2.1,"madi_channels":[],"sdi_channels":[]})"},
        {"no sdi_channels", R"({"name":"n","version":"2.1","madi_channels":[]})"},
        {"name given twice", R"({"name":"n","name":"m","version":"2.1","madi_channels":[],"sdi_channels":[]})"},
        {"null in place of a list", root("null")},
        {"root array of 11", R"(["n","2.1","","","",[],[],[],[],[],[]])"},
        {"root array of 16", R"(["n","2.1","","","",[],[],[],[],[],[],[],[],"","",""])"},
        // Audio source records
        {"MADI without side", with_madi(R"({"major":1,"minor":2,"muted":false,"description":""})")},
        {"MADI muted twice", with_madi(R"({"major":1,"minor":2,"side":"","muted":false,"muted":true,"description":""})")},
        {"major 4294967296", with_madi(R"({"major":4294967296,"minor":2,"side":"","muted":false,"description":""})")},
        {"major -1", with_madi(R"({"major":-1,"minor":2,"side":"","muted":false,"description":""})")},
        {"major 1.5", with_madi(R"({"major":1.5,"minor":2,"side":"","muted":false,"description":""})")},
        {"major 1.0", with_madi(R"({"major":1.0,"minor":2,"side":"","muted":false,"description":""})")},
        {"major 1e2", with_madi(R"({"major":1e2,"minor":2,"side":"","muted":false,"description":""})")},
        {"major as a string", with_madi(R"({"major":"1","minor":2,"side":"","muted":false,"description":""})")},
        {"null description", with_madi(R"({"major":1,"minor":2,"side":"","muted":false,"description":null})")},
        {"muted as 1", with_madi(R"({"major":1,"minor":2,"side":"","muted":1,"description":""})")},
        {"MADI array of 4", with_madi(R"([1,2,"L",false])")},
        {"MADI array of 6", with_madi(R"([1,2,"L",false,"",""])")},
        {"MADI as a number", with_madi("7")},
        {"Dante array of 5", root("[]", "[]", R"(,"dante_channels":[[1,2,false,"",""]])")},
        {"AES without pair", root("[]", "[]", R"(,"aes_channels":[{"side":"L","muted":false,"description":""}])")},
        {"embedded array of 4", root("[]", "[]", R"(,"embedded_channels":[[1,2,3,false]])")},
        {"embedded array of 7", root("[]", "[]", R"(,"embedded_channels":[[1,2,3,false,"","",""]])")},
        {"records nested 200 deep", with_madi(nested_arrays(200, "1"))},
        {"nesting 100000 deep", root("[]", "[]", R"(,"deep":)" + nested_arrays(100000, ""))},
        // The source of a slot
        {"variant madi", with_source(R"({"madi":)" + kMadi + "}")},
        {"variant MADI", with_source(R"({"MADI":)" + kMadi + "}")},
        {"two variants", with_source(R"({"Madi":)" + kMadi + R"(,"Dante":[1,1,false,""]})")},
        {"variant and another key", with_source(R"({"Madi":)" + kMadi + R"(,"x":1})")},
        {"empty object", with_source("{}")},
        {"variant name alone", with_source(R"("Madi")")},
        {"variant with null", with_source(R"({"Madi":null})")},
        {"Dante variant with a MADI record", with_source(R"({"Dante":)" + kMadi + "}")},
        {"source as a number", with_source("1")},
        // Slots
        {"slot without muted", with_slot(R"({"name":"CH1"})")},
        {"slot array of 2", with_slot(R"(["CH1",null])")},
        {"slot array of 8", with_slot(R"(["CH1",null,false,false,"","Pending","",1])")},
        {"buzz_result lower case", with_slot(R"({"name":"CH1","muted":false,"buzz_result":"verified"})")},
        {"notes null", with_slot(R"({"name":"CH1","muted":false,"notes":null})")},
        // Channels
        {"channel without enabled",
         with_channel(std::string(R"({"id":")") + kId +
                      R"(","name":"c","channel_number":1,"embedded_audio_count":0,"assignments":[]})")},
        {"channel array of 5", with_channel(std::string(R"([")") + kId + R"(","c",1,0,[]])")},
        {"channel array of 10", with_channel(std::string(R"([")") + kId + R"(","c",1,0,[],true,"","SDI",null,1])")},
        {"channel_number 4294967296", with_channel(channel_replacing(R"("channel_number":1)", R"("channel_number":4294967296)"))},
        {"slot count -1", with_channel(channel_replacing(R"("embedded_audio_count":0)", R"("embedded_audio_count":-1)"))},
        {"slot count beyond 64 bits", with_channel(channel_replacing(R"("embedded_audio_count":0)",
                                                                     R"("embedded_audio_count":18446744073709551616)"))},
        {"slot count 1.0", with_channel(channel_replacing(R"("embedded_audio_count":0)", R"("embedded_audio_count":1.0)"))},
        {"assignments null", with_channel(channel("null"))},
        {"shown type name", with_channel(channel("[]", R"(,"source_type":"ST 2110")"))},
        {"type in lower case", with_channel(channel("[]", R"(,"source_type":"st2110")"))},
        {"type object with value 1", with_channel(channel("[]", R"(,"source_type":{"ST2110":1})"))},
        {"type as empty object", with_channel(channel("[]", R"(,"source_type":{})"))},
        {"type object of two keys", with_channel(channel("[]", R"(,"source_type":{"SDI":null,"NDI":null})"))},
        {"type as number", with_channel(channel("[]", R"(,"source_type":0)"))},
        {"id not a UUID", with_channel(channel("[]", R"(,"x":1)").replace(7, 36, std::string(36, 'z')))},
        {"group_id with upper-case prefix", with_channel(channel("[]", std::string(R"(,"group_id":"URN:UUID:)") + kId + "\""))},
        {"group_id of 35 characters", with_channel(channel("[]", std::string(R"(,"group_id":")") + (kId + 1) + "\""))},
        {"group_id as number", with_channel(channel("[]", R"(,"group_id":5)"))},
        // Groups
        {"colour component 256", with_group(std::string(R"({"id":")") + kId + R"(","name":"g","color":[256,0,0]})")},
        {"colour of two", with_group(std::string(R"({"id":")") + kId + R"(","name":"g","color":[1,2]})")},
        {"colour of four", with_group(std::string(R"({"id":")") + kId + R"(","name":"g","color":[1,2,3,4]})")},
        {"colour in hex", with_group(std::string(R"({"id":")") + kId + R"(","name":"g","color":"#2196f3"})")},
        {"colour with 1.0", with_group(std::string(R"({"id":")") + kId + R"(","name":"g","color":[1.0,2,3]})")},
        {"group without name", with_group(std::string(R"({"id":")") + kId + R"("})")},
        {"group array of 5", with_group(std::string(R"([")") + kId + R"(","g","",null,1])")},
    };
    for (const FailCase& c : cases) {
        // EXPECT is used instead of ASSERT so that one wrongly accepted text does not hide the
        // rows after it.
        auto result = json_from_str_new_audio_configuration(c.text);
        EXPECT_FALSE(result.ok()) << c.label << "\n" << c.text;
        // error() is read only after a refusal. When a text was wrongly accepted there is no error
        // to ask for, and the failure has already been recorded above.
        if (!result.ok()) {
            EXPECT_FALSE(result.error().empty()) << c.label;
        }
    }
}

// check is a std::function and not a function pointer because some rows capture the parsed id, and
// a capturing lambda does not convert to a function pointer.
struct PassCase {
    const char* label;
    std::string text;
    std::function<void(const NewAudioConfiguration&)> check;
};

// at() throws when the list is empty, so a record lost in reading shows up as a test failure
// instead of undefined behaviour. The reference points into c and is valid only while c lives.
// With several channels this would still return the first.
const SdiChannel& only_channel(const NewAudioConfiguration& c) { return c.sdi_channels.at(0); }
const SdiAssignment& only_slot(const NewAudioConfiguration& c) { return c.sdi_channels.at(0).assignments.at(0); }

// Covers the freedom the reader gives: members in any order, unknown keys skipped even when
// repeated, optional members left out or null, and records written as arrays by position. The
// checks mostly look at the one value that the row's form could have changed.
TEST(ProjectFileRead, AcceptsEveryPermittedForm) {
    const Uuid id = *parse_uuid(kId);
    // The closing brace is left off on purpose, so that a row can either close the object at once
    // or add a colour first.
    const std::string group_head = std::string(R"({"id":")") + kId + R"(","name":"g")";
    // An array form may stop early only after the last required field. For the root that is
    // sdi_channels in twelfth place, so the array must carry the author and the other optional
    // values before it, though the object form may omit them. Twelve values are the least and
    // fifteen the most. The row with the largest slot count has an empty assignments list, which
    // shows that the count is not compared with the number of slots.
    const PassCase cases[] = {
        {"only the required keys", root(),
         [](const NewAudioConfiguration& c) {
             EXPECT_EQ(c.name, "n");
             // Optional members that are absent must come out empty and must not make the reading
             // fail.
             EXPECT_TRUE(c.author.empty() && c.buzz_out_completed_by.empty() && c.buzz_out_completed_at.empty() &&
                         c.created_at.empty() && c.modified_at.empty());
             EXPECT_TRUE(c.dante_channels.empty() && c.waves_channels.empty() && c.milan_channels.empty() &&
                         c.aes_channels.empty() && c.embedded_channels.empty() && c.video_groups.empty());
         }},
        {"version 1.0", R"({"name":"n","version":"1.0","madi_channels":[],"sdi_channels":[]})",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.version, "1.0"); }},
        {"keys in reverse order", R"({"sdi_channels":[],"madi_channels":[],"version":"","name":"r"})",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.name, "r"); }},
        {"root array of 12", R"(["n","2.1","a","","",[],[],[],[],[],[],[]])",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.author, "a"); }},
        {"root array of 15", R"(["n","2.1","","","",[],[],[],[],[],[],[],[],"c","m"])",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.modified_at, "m"); }},
        {"unknown keys with nested values, given twice",
         R"({"x":{"a":[1,{"b":null}]},"name":"n","x":1.5e300,"version":"","madi_channels":[],"sdi_channels":[]})",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.name, "n"); }},
        {"unknown key holding a value nested 300 deep", root("[]", "[]", R"(,"deep":)" + nested_arrays(300, "")),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.name, "n"); }},
        {"whitespace after the root", root() + " \t\r\n\n ", [](const NewAudioConfiguration&) {}},
        {"escapes and a surrogate pair", R"({"name":"a\"\\\/\b\f\n\r\t\u00e9\ud83c\udfa7","version":"","madi_channels":[],"sdi_channels":[]})",
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.name, "a\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x8e\xa7"); }},
        {"largest 32-bit major, empty side", with_madi(R"({"muted":true,"side":"","description":"","minor":0,"major":4294967295,"id":"x"})"),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.madi_channels.at(0), (MadiChannel{4294967295u, 0, "", true, ""})); }},
        {"MADI array form", with_madi(R"([1,2,"R",false,"d"])"),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.madi_channels.at(0), (MadiChannel{1, 2, "R", false, "d"})); }},
        {"embedded array of 5 and object without group_name",
         root("[]", "[]", R"(,"embedded_channels":[[1,2,3,true,"d"],{"group":4,"index":5,"group_size":6,"muted":false,"description":""}])"),
         [](const NewAudioConfiguration& c) {
             // The array stops after the description, so group_name falls back to empty. The next
             // record in the same list leaves it out in object form and must give the same result:
             // both forms may be mixed within one list.
             EXPECT_EQ(c.embedded_channels.at(0), (EmbeddedChannel{1, 2, 3, true, "d", ""}));
             EXPECT_EQ(c.embedded_channels.at(1), (EmbeddedChannel{4, 5, 6, false, "", ""}));
         }},
        {"Waves, Milan and AES array forms",
         root("[]", "[]", R"(,"waves_channels":[[1,2,true,"w"]],"milan_channels":[[3,4,false,""]],"aes_channels":[[5,"R",false,"a"]])"),
         [](const NewAudioConfiguration& c) {
             // The values are matched to fields by position alone. Waves and Milan take two
             // numbers, a flag and a text, whereas AES takes a number, a side, a flag and a text.
             EXPECT_EQ(c.waves_channels.at(0), (WavesChannel{1, 2, true, "w"}));
             EXPECT_EQ(c.milan_channels.at(0), (MilanChannel{3, 4, false, ""}));
             EXPECT_EQ(c.aes_channels.at(0), (AesChannel{5, "R", false, "a"}));
         }},
        {"MADI source in a slot", with_source(R"({"Madi":)" + kMadi + "}"),
         [](const NewAudioConfiguration& c) {
             // The comparison is with an AudioSource holding a MadiChannel, so it fails if the
             // numbers are right but the record was stored as another kind.
             EXPECT_EQ(only_slot(c).assigned, (AudioSource{MadiChannel{1, 2, "L", false, "d"}}));
         }},
        {"Embedded source in array form", with_source(R"({"Embedded":[1,2,8,false,"","n"]})"),
         [](const NewAudioConfiguration& c) {
             // The record inside a variant may use the array form too, here with all six values,
             // so 8 is the group size and "n" the group name.
             EXPECT_EQ(only_slot(c).assigned, (AudioSource{EmbeddedChannel{1, 2, 8, false, "", "n"}}));
         }},
        {"slot without assigned", with_slot(R"({"muted":true,"name":"CH1"})"),
         [](const NewAudioConfiguration& c) {
             // A missing assigned and an explicit null both leave the slot without a source. The
             // second form appears in the row with an array of 3, where null has to hold the place
             // before muted.
             EXPECT_FALSE(only_slot(c).assigned);
             EXPECT_TRUE(only_slot(c).muted);
             // Pending is the value for a slot that says nothing about its result.
             EXPECT_EQ(only_slot(c).buzz_result, BuzzResult::Pending);
         }},
        {"slot array of 3", with_slot(R"(["CH1",null,false])"),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(only_slot(c).name, "CH1"); }},
        {"slot array of 7", with_slot(R"(["CH1",{"Aes":[1,"L",false,""]},true,true,"n",{"Failed":null},"t"])"),
         [](const NewAudioConfiguration& c) {
             // All seven positions are filled: name, source, muted, confirmed, notes, result and
             // time of the result.
             const SdiAssignment& s = only_slot(c);
             EXPECT_EQ(s.assigned, (AudioSource{AesChannel{1, "L", false, ""}}));
             EXPECT_TRUE(s.confirmed);
             // The text has {"Failed":null} here. A name without data may be written as a bare
             // string or as an object whose one key has the value null; {"ST2110":1} is refused
             // for the same reason.
             EXPECT_EQ(s.buzz_result, BuzzResult::Failed);
             EXPECT_EQ(s.buzz_updated_at, "t");
         }},
        {"channel without optional keys", with_channel(channel()),
         [id](const NewAudioConfiguration& c) {
             EXPECT_EQ(only_channel(c).id, id);
             EXPECT_TRUE(only_channel(c).location.empty());
             // SDI is the type given to a channel that does not name one.
             EXPECT_EQ(only_channel(c).source_type, VideoSourceType::SDI);
             EXPECT_FALSE(only_channel(c).group_id);
         }},
        {"type as a name", with_channel(channel("[]", R"(,"source_type":"ST2110")")),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).source_type, VideoSourceType::ST2110); }},
        {"type as a one-key object", with_channel(channel("[]", R"(,"source_type":{"ST2022":null})")),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).source_type, VideoSourceType::ST2022); }},
        {"largest slot count, slots not matching",
         with_channel(channel_replacing(R"("embedded_audio_count":0)", R"("embedded_audio_count":18446744073709551615)")),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).embedded_audio_count, UINT64_MAX); }},
        {"group_id in upper case", with_channel(channel("[]", R"(,"group_id":"00112233-4455-6677-8899-AABBCCDDEEFF")")),
         [id](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).group_id, id); }},
        {"group_id in braces", with_channel(channel("[]", std::string(R"(,"group_id":"{)") + kId + "}\"")),
         [id](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).group_id, id); }},
        {"group_id after urn:uuid:", with_channel(channel("[]", std::string(R"(,"group_id":"urn:uuid:)") + kId + "\"")),
         [id](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).group_id, id); }},
        {"group_id of 32 digits", with_channel(channel("[]", R"(,"group_id":"00112233445566778899aabbccddeeff")")),
         [id](const NewAudioConfiguration& c) { EXPECT_EQ(only_channel(c).group_id, id); }},
        {"group_id null", with_channel(channel("[]", R"(,"group_id":null)")),
         [](const NewAudioConfiguration& c) { EXPECT_FALSE(only_channel(c).group_id); }},
        {"channel array of 6", with_channel(std::string(R"([")") + kId + R"(","c",7,2,[],false])"),
         [](const NewAudioConfiguration& c) {
             // The values 7 and false differ from what channel() would supply, so they show that
             // the fourth to sixth positions were not shifted.
             EXPECT_EQ(only_channel(c).channel_number, 7u);
             EXPECT_FALSE(only_channel(c).enabled);
         }},
        {"group colour", with_group(group_head + R"(,"color":[33,150,243]})"),
         [](const NewAudioConfiguration& c) { EXPECT_EQ(c.video_groups.at(0).color, (Rgb{33, 150, 243})); }},
        {"group without description and colour", with_group(group_head + "}"),
         [](const NewAudioConfiguration& c) {
             // The first check is about a text that defaults to empty, the second about a colour
             // that stays absent; no default colour such as black is filled in.
             EXPECT_TRUE(c.video_groups.at(0).description.empty());
             EXPECT_FALSE(c.video_groups.at(0).color);
         }},
        {"group array of 2 and colour null", with_group(std::string(R"([")") + kId + R"(","g"],[")" + kId + R"(","h","d",null])"),
         [](const NewAudioConfiguration& c) {
             // Index 1 is the second of the two groups in this row. The first stops after id and
             // name, the fewest values a group's array may hold.
             EXPECT_EQ(c.video_groups.at(1).description, "d");
             EXPECT_FALSE(c.video_groups.at(1).color);
         }},
    };
    for (const PassCase& c : cases) {
        auto result = json_from_str_new_audio_configuration(c.text);
        // value() below needs a successful result, so a refusal ends the whole test here and later
        // rows are not run.
        ASSERT_TRUE(result.ok()) << c.label << ": " << result.error() << "\n" << c.text;
        // The checks run inside a lambda and do not know their row. The trace adds the label to a
        // failure raised there.
        SCOPED_TRACE(c.label);
        c.check(result.value());
    }
}

// Opening parses the file's text where it lies, in a string with room after
// it: what follows the text there must not change what is read.
TEST(ProjectFileRead, ATextWithRoomAfterItReadsAsTheTextAlone) {
    // The texts derived from this one include a copy cut in half and one lacking only its last
    // brace. The latter is the telling case: the bytes put after it begin with }, so a reader that
    // looked past the end would find a complete document and accept it.
    const std::string whole = json_to_string_pretty_configuration(testing::every_record_kind()).value();
    const std::string texts[] = {
        whole,
        whole.substr(0, whole.size() / 2),
        whole.substr(0, whole.rfind('}')),
        with_madi(R"({"major":1,"minor":2,"side":"L","muted":false,"description":"K)" + std::string("\xF6") + R"(ln"})"),
        "",
        " ",
    };
    // Whatever follows would end the text another way: closing brackets, a
    // further member, a byte that is not UTF-8.
    const std::string after = std::string("}]}\"x\":1,\xFF") + std::string(json::kParsePadding, '}');
    for (const std::string& text : texts) {
        // The buffer is the text followed directly by the misleading bytes. There are 10 of them
        // before the run of kParsePadding braces, so the room exceeds kParsePadding.
        const std::string buffer = text + after;
        const auto plain = json_from_str_new_audio_configuration(text);
        // The view ends where the text ends, and the second argument tells how many bytes of the
        // buffer lie behind it. The view does not own anything, so buffer must outlive the call.
        const auto in_place = json_from_str_new_audio_configuration(std::string_view(buffer.data(), text.size()),
                                                                    buffer.size() - text.size());
        // Both readings must agree on success before either a value or an error can be compared;
        // asking the wrong one of the two would be meaningless.
        ASSERT_EQ(in_place.ok(), plain.ok()) << text;
        if (plain.ok()) {
            EXPECT_EQ(in_place.value(), plain.value());
        } else {
            // Equal messages also show that the place where the text ends is reported the same way
            // with and without following bytes.
            EXPECT_EQ(in_place.error(), plain.error());
        }
    }
}

TEST(ProjectFileRead, ErrorSaysWhatAndWhere) {
    // "no" is a string where a boolean is required. The expected path has list positions counted
    // from 0 and ends with the member itself, since the member is there but its value is wrong.
    auto result = json_from_str_new_audio_configuration(with_slot(R"({"name":"CH1","muted":"no"})"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "at sdi_channels[0].assignments[0].muted: expected true or false");
    result = json_from_str_new_audio_configuration(R"({"name":"n","version":"","madi_channels":[]})");
    ASSERT_FALSE(result.ok());
    // Only the name of the missing field is looked for here. The exact wording, which has no "at"
    // part for the root, is checked in the next test.
    EXPECT_NE(result.error().find("sdi_channels"), std::string::npos) << result.error();
}

// Each record's required fields, the lengths its array form takes and its
// name in the texts: what a wrong row in a record's field table would change.
TEST(ProjectFileRead, ErrorNamesTheFieldTheRecordAndTheLengthsItTakes) {
    // A missing field or a wrong length is reported at the record, while a repeated field or a bad
    // value is reported at the member. Inside a source the variant key is a step of the path, as
    // in assigned.Milan, even when the key is unknown. A record of fixed length says "expected 5
    // values", one with optional fields at the end gives a range such as "3 to 7". These are full
    // strings, so a change of wording has to be made here as well.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name":"n","madi_channels":[],"sdi_channels":[]})", "missing field `version` in NewAudioConfiguration"},
        {R"(["n","2.1","","","",[],[],[],[],[],[]])",
         "invalid length 11, expected 12 to 15 values for NewAudioConfiguration"},
        {with_madi(R"({"major":1,"minor":2,"muted":false,"description":""})"),
         "at madi_channels[0]: missing field `side` in MadiChannel"},
        {with_madi(R"([1,2,"L",false])"), "at madi_channels[0]: invalid length 4, expected 5 values for MadiChannel"},
        {with_madi(R"({"major":1,"minor":2,"side":"","muted":false,"muted":true,"description":""})"),
         "at madi_channels[0].muted: field given twice in MadiChannel"},
        {root("[]", "[]", R"(,"dante_channels":[[1,2,false,"",""]])"),
         "at dante_channels[0]: invalid length 5, expected 4 values for DanteChannel"},
        {root("[]", "[]", R"(,"waves_channels":[{"major":1,"muted":false,"description":""}])"),
         "at waves_channels[0]: missing field `index` in WavesChannel"},
        {with_source(R"({"Milan":7})"),
         "at sdi_channels[0].assignments[0].assigned.Milan: expected MilanChannel as an object or an array"},
        {root("[]", "[]", R"(,"aes_channels":[{"side":"L","muted":false,"description":""}])"),
         "at aes_channels[0]: missing field `pair` in AesChannel"},
        {root("[]", "[]", R"(,"embedded_channels":[{"group":1,"index":2,"group_size":3,"muted":false,"group_name":""}])"),
         "at embedded_channels[0]: missing field `description` in EmbeddedChannel"},
        {root("[]", "[]", R"(,"embedded_channels":[[1,2,3,false,"","",""]])"),
         "at embedded_channels[0]: invalid length 7, expected 5 to 6 values for EmbeddedChannel"},
        {with_source(R"({"madi":)" + kMadi + "}"),
         "at sdi_channels[0].assignments[0].assigned.madi: unknown variant `madi` of AudioSource, expected Madi, Dante, "
         "Waves, Milan, Aes or Embedded"},
        {with_slot(R"({"name":"CH1","assigned":null})"),
         "at sdi_channels[0].assignments[0]: missing field `muted` in SdiAssignment"},
        {with_slot(R"(["CH1",null])"),
         "at sdi_channels[0].assignments[0]: invalid length 2, expected 3 to 7 values for SdiAssignment"},
        {with_slot(R"({"name":"CH1","muted":false,"buzz_result":"verified"})"),
         "at sdi_channels[0].assignments[0].buzz_result: unknown variant `verified` of BuzzResult"},
        {with_channel(std::string(R"({"id":")") + kId +
                      R"(","name":"c","channel_number":1,"embedded_audio_count":0,"assignments":[]})"),
         "at sdi_channels[0]: missing field `enabled` in SdiChannel"},
        {with_channel(std::string(R"([")") + kId + R"(","c",1,0,[],true,"","SDI",null,1])"),
         "at sdi_channels[0]: invalid length 10, expected 6 to 9 values for SdiChannel"},
        {with_channel(channel("[]", R"(,"source_type":"ST 2110")")),
         "at sdi_channels[0].source_type: unknown variant `ST 2110` of VideoSourceType"},
        {with_group(std::string(R"({"id":")") + kId + R"(","description":""})"),
         "at video_groups[0]: missing field `name` in VideoSourceGroup"},
        {with_group(std::string(R"([")") + kId + R"(","g","",null,1])"),
         "at video_groups[0]: invalid length 5, expected 2 to 4 values for VideoSourceGroup"},
    };
    for (const auto& [text, error] : cases) {
        auto result = json_from_str_new_audio_configuration(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error(), error) << text;
    }
}

// Pins the layout as literal text, so it does not depend on another library's idea of indentation.
TEST(ProjectFileWrite, LayoutOfTheRootAndItsLists) {
    NewAudioConfiguration c;
    // The name mixes characters that must be escaped (quote, backslash, tab) with ones that must
    // be left alone: the slash and the two UTF-8 bytes of an accented letter.
    c.name = "A \"q\" \\ \t \xc3\xa9 /";
    c.version = "2.1";
    c.video_groups = {{*parse_uuid(kId), "g", "", Rgb{33, 150, 243}}};
    auto text = json_to_string_pretty_configuration(c);
    ASSERT_TRUE(text.ok()) << text.error();
    // An empty list stays on its line as [], while a filled one puts each value on a line of its
    // own, even the three colour numbers. Members that are optional when reading are still
    // written, as empty strings or lists. The text ends at the last brace with no line break after
    // it.
    const std::string expected = std::string("{\n") +
                                 "  \"name\": \"A \\\"q\\\" \\\\ \\t \xc3\xa9 /\",\n"
                                 "  \"version\": \"2.1\",\n"
                                 "  \"author\": \"\",\n"
                                 "  \"buzz_out_completed_by\": \"\",\n"
                                 "  \"buzz_out_completed_at\": \"\",\n"
                                 "  \"madi_channels\": [],\n"
                                 "  \"dante_channels\": [],\n"
                                 "  \"waves_channels\": [],\n"
                                 "  \"milan_channels\": [],\n"
                                 "  \"aes_channels\": [],\n"
                                 "  \"embedded_channels\": [],\n"
                                 "  \"sdi_channels\": [],\n"
                                 "  \"video_groups\": [\n"
                                 "    {\n"
                                 "      \"id\": \"00112233-4455-6677-8899-aabbccddeeff\",\n"
                                 "      \"name\": \"g\",\n"
                                 "      \"description\": \"\",\n"
                                 "      \"color\": [\n"
                                 "        33,\n"
                                 "        150,\n"
                                 "        243\n"
                                 "      ]\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"created_at\": \"\",\n"
                                 "  \"modified_at\": \"\"\n"
                                 "}";
    EXPECT_EQ(text.value(), expected);
    // Reading the text back guards against a layout that looks as expected but means something
    // else, for instance after a mistake in the escapes of the literal above.
    auto back = json_from_str_new_audio_configuration(text.value());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), c);
}

// Every control character, and the two characters that must be escaped.
TEST(ProjectFileWrite, EscapesExactlyTheListedCharacters) {
    NewAudioConfiguration c;
    // The characters are appended one by one because the first is zero: a C string would end there
    // and the name would stay empty.
    for (int ch = 0; ch < 0x20; ++ch) c.name.push_back(static_cast<char>(ch));
    // The quote and the backslash need an escape. The slash and 0x7f are added to show the
    // opposite: JSON allows both to stand as they are, and the writer must leave them so.
    c.name += "\"\\/\x7f";
    auto text = json_to_string_pretty_configuration(c);
    ASSERT_TRUE(text.ok());
    const std::string expected_name =
        R"("\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000b\f\r\u000e\u000f)"
        R"(\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a\u001b\u001c\u001d\u001e\u001f\"\\/)"
        "\x7f\"";
    // The key in front and the comma and line break behind fix both ends of the value, so extra
    // characters before or after the name would also fail.
    EXPECT_NE(text.value().find("\"name\": " + expected_name + ",\n"), std::string::npos) << text.value();
}

TEST(ProjectFileWrite, InvalidUtf8IsAnErrorNotACrash) {
    // In order: a byte that does not occur in UTF-8, a lead byte with nothing after it, an
    // overlong form of the slash, an encoded surrogate (U+D800), a code point past the limit
    // (U+110000), and a three-byte sequence cut off at the end of the text.
    const char* bad[] = {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "ok\xe2\x82"};
    for (const char* text : bad) {
        NewAudioConfiguration c = testing::every_record_kind();
        // The bad text goes into a slot's notes, deep in the document, so the error has to travel
        // out through the writing of slots and channels. The sample must therefore have a first
        // channel with at least one slot.
        c.sdi_channels[0].assignments[0].notes = text;
        auto result = json_to_string_pretty_configuration(c);
        // PrintToString shows the bytes as escapes, which keeps the failure message readable. The
        // leading :: selects the global testing namespace, that of GoogleTest.
        EXPECT_FALSE(result.ok()) << ::testing::PrintToString(std::string(text));
    }
}

// The streaming writer must give the same bytes as a general JSON library
// asked for the same document with two-space indentation.
nlohmann::ordered_json record_json(const MadiChannel& m) {
    // A list of pairs that start with a string becomes a JSON object. ordered_json keeps the pairs
    // in the order given, where plain nlohmann::json would sort the keys, so the order here must
    // follow the order in which the writer emits the fields.
    return {{"major", m.major}, {"minor", m.minor}, {"side", m.side}, {"muted", m.muted}, {"description", m.description}};
}
// Serves the Dante, Waves and Milan lists, which have no overload of their own; Tag is deduced
// from the record. These records have index where MADI has minor, and no side.
template <int Tag>
nlohmann::ordered_json record_json(const IndexedChannel<Tag>& m) {
    return {{"major", m.major}, {"index", m.index}, {"muted", m.muted}, {"description", m.description}};
}
nlohmann::ordered_json record_json(const AesChannel& m) {
    return {{"pair", m.pair}, {"side", m.side}, {"muted", m.muted}, {"description", m.description}};
}
nlohmann::ordered_json record_json(const EmbeddedChannel& m) {
    return {{"group", m.group},         {"index", m.index},             {"group_size", m.group_size},
            {"muted", m.muted},         {"description", m.description}, {"group_name", m.group_name}};
}
// The record_json overloads have to stand above this template. They live in the unnamed namespace,
// which argument-dependent lookup does not search for types of the enclosing one, so an overload
// added further down would not be found.
template <class T>
nlohmann::ordered_json list_json(const std::vector<T>& list) {
    // Starting from an explicit array makes an empty list come out as []. A default-constructed
    // value would be null and dump as such.
    auto out = nlohmann::ordered_json::array();
    for (const T& item : list) out.push_back(record_json(item));
    return out;
}
nlohmann::ordered_json uuid_json(const std::optional<Uuid>& id) {
    // Both branches are given the library's type because the conditional operator needs a common
    // type, which a string and nullptr do not have.
    return id ? nlohmann::ordered_json(uuid_to_string(*id)) : nlohmann::ordered_json(nullptr);
}

// An independent description of the document: it uses the program's names for kinds and states and
// its UUID text, but none of its layout code. A field added to the writer must be added here at
// the same place.
nlohmann::ordered_json library_document(const NewAudioConfiguration& c) {
    nlohmann::ordered_json channels = nlohmann::ordered_json::array();
    for (const SdiChannel& ch : c.sdi_channels) {
        nlohmann::ordered_json slots = nlohmann::ordered_json::array();
        for (const SdiAssignment& s : ch.assignments) {
            // Stays null for a slot without a source, so the key assigned is written in that case
            // too.
            nlohmann::ordered_json assigned = nullptr;
            if (s.assigned) {
                assigned = nlohmann::ordered_json::object();
                // visit picks the record_json overload for the record held, and the name of its
                // kind becomes the single key, giving for example {"Madi":{"major":1,...}}.
                std::visit([&](const auto& r) { assigned[json_variant_name(source_kind(*s.assigned))] = record_json(r); },
                           *s.assigned);
            }
            // The result is expected as a bare name; the one-key object form that the reader
            // accepts is not written.
            slots.push_back({{"name", s.name},   {"assigned", assigned}, {"muted", s.muted}, {"confirmed", s.confirmed},
                             {"notes", s.notes}, {"buzz_result", stored_name(s.buzz_result)},
                             {"buzz_updated_at", s.buzz_updated_at}});
        }
        channels.push_back({{"id", uuid_to_string(ch.id)},
                            {"name", ch.name},
                            {"channel_number", ch.channel_number},
                            {"embedded_audio_count", ch.embedded_audio_count},
                            {"assignments", slots},
                            {"enabled", ch.enabled},
                            {"location", ch.location},
                            {"source_type", stored_name(ch.source_type)},
                            {"group_id", uuid_json(ch.group_id)}});
    }
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const VideoSourceGroup& g : c.video_groups) {
        nlohmann::ordered_json color = nullptr;
        // Three plain numbers make an array, not an object, because the entries are not pairs
        // beginning with a string. Without a colour the value remains null.
        if (g.color) color = {g.color->r, g.color->g, g.color->b};
        groups.push_back({{"id", uuid_to_string(g.id)}, {"name", g.name}, {"description", g.description}, {"color", color}});
    }
    // The two times come last, after the lists, and the first five texts come before them. This is
    // the same order that the array form of the root uses by position.
    return {{"name", c.name},
            {"version", c.version},
            {"author", c.author},
            {"buzz_out_completed_by", c.buzz_out_completed_by},
            {"buzz_out_completed_at", c.buzz_out_completed_at},
            {"madi_channels", list_json(c.madi_channels)},
            {"dante_channels", list_json(c.dante_channels)},
            {"waves_channels", list_json(c.waves_channels)},
            {"milan_channels", list_json(c.milan_channels)},
            {"aes_channels", list_json(c.aes_channels)},
            {"embedded_channels", list_json(c.embedded_channels)},
            {"sdi_channels", channels},
            {"video_groups", groups},
            {"created_at", c.created_at},
            {"modified_at", c.modified_at}};
}

TEST(ProjectFileWrite, SameBytesAsTheLibraryDump) {
    // The default-constructed configuration covers empty lists and texts throughout; the random
    // ones add combinations that nobody listed by hand.
    std::vector<NewAudioConfiguration> configs = {testing::every_record_kind(), NewAudioConfiguration{}};
    for (uint32_t seed = 1; seed <= 20; ++seed) configs.push_back(testing::random_configuration(seed));
    for (const NewAudioConfiguration& c : configs) {
        auto ours = json_to_string_pretty_configuration(c);
        ASSERT_TRUE(ours.ok()) << ours.error();
        // dump(2) indents by two spaces and leaves non-ASCII text unescaped by default, which is
        // what the writer does as well. The comparison is of whole texts, so a single differing
        // space fails.
        EXPECT_EQ(ours.value(), library_document(c).dump(2));
    }
}

// Saving checks its text against the bound of a project file while writing
// it, and loading counts what a configuration would save to without keeping
// the text: both must agree with the full text to the byte.
TEST(ProjectFileWrite, StopsPastALimitAndCountsTheLengthExactly) {
    NewAudioConfiguration large = testing::every_record_kind();
    // Copies the first channel 300 times to make the text long. The sample must contain a channel,
    // since front() on an empty list is undefined.
    for (int i = 0; i < 300; ++i) large.sdi_channels.push_back(large.sdi_channels.front());
    std::vector<NewAudioConfiguration> configs = {NewAudioConfiguration{}, testing::every_record_kind(), large};
    for (uint32_t seed = 1; seed <= 10; ++seed) configs.push_back(testing::random_configuration(seed));
    // Makes sure that the large sample really exceeds 262144 bytes (256 times 1024). If the sample
    // records shrank, the test would otherwise go on without covering a long text.
    ASSERT_GT(json_to_string_pretty_configuration(large).value().size(), size_t{256} << 10);

    for (const NewAudioConfiguration& c : configs) {
        const std::string full = json_to_string_pretty_configuration(c).value();
        EXPECT_EQ(pretty_configuration_size(c), full.size());
        // Limits at, just under and far under the length.
        for (const uint64_t limit : {uint64_t{full.size()}, uint64_t{full.size() - 1}, uint64_t{100}}) {
            const auto bounded = json_to_string_pretty_configuration(c, limit);
            // Running past the limit is not an error: the call still succeeds, and the excess
            // shows only in the length of what it returns. A caller has to compare that length
            // with the limit.
            ASSERT_TRUE(bounded.ok()) << bounded.error();
            if (limit >= full.size()) {
                // A limit equal to the length is still within bounds, so nothing may be cut.
                EXPECT_EQ(bounded.value(), full);
                EXPECT_EQ(pretty_configuration_size(c, limit), full.size());
            } else {
                // Writing may stop anywhere past the limit, so only "greater than" is required,
                // both of the text and of the count. A count returned under a limit is therefore
                // exact only if it does not exceed that limit.
                EXPECT_GT(bounded->size(), limit);
                EXPECT_GT(pretty_configuration_size(c, limit), limit);
                // What was written must be the beginning of the full text. With a limit one below
                // the full length this leaves one possibility: a prefix longer than size - 1 is
                // the full text itself.
                EXPECT_EQ(full.compare(0, bounded->size(), bounded.value()), 0);
            }
        }
    }
}

TEST(ProjectFileRoundTrip, WritingThenReadingGivesTheConfigurationBack) {
    std::vector<NewAudioConfiguration> configs = {testing::every_record_kind(), NewAudioConfiguration{}};
    // Comparing configurations and not texts finds a field that is written but not read back, or
    // read into the wrong place; the byte comparison above would miss both.
    for (uint32_t seed = 1; seed <= 50; ++seed) configs.push_back(testing::random_configuration(seed));
    for (const NewAudioConfiguration& c : configs) {
        auto text = json_to_string_pretty_configuration(c);
        ASSERT_TRUE(text.ok()) << text.error();
        auto back = json_from_str_new_audio_configuration(text.value());
        ASSERT_TRUE(back.ok()) << back.error() << "\n" << text.value();
        EXPECT_EQ(back.value(), c);
    }
}

std::string read_data_file(const std::string& name) {
    // Binary mode keeps line ends as stored, which matters on platforms that translate them in
    // text mode, since the result is compared byte for byte.
    std::ifstream in(std::string(TARROW_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    // If the file cannot be opened nothing is inserted and the function returns an empty string,
    // so callers have to tell a missing file from its content themselves.
    buffer << in.rdbuf();
    return buffer.str();
}

// A file with array forms, unknown keys and the brace and urn UUID forms is
// written back in the one layout the program writes.
TEST(ProjectFileGolden, CurrentFileIsWrittenBackInTheExactLayout) {
    const std::string input = read_data_file("current_forms.trwc");
    // Separates an input file that was not found from one that the reader refused.
    ASSERT_FALSE(input.empty());
    auto config = json_from_str_new_audio_configuration(input);
    ASSERT_TRUE(config.ok()) << config.error();
    auto text = json_to_string_pretty_configuration(config.value());
    ASSERT_TRUE(text.ok()) << text.error();
    // The stored file must end at its last brace, because the writer adds no line break there; an
    // editor that appends one would make this fail. A missing file also fails here, as an empty
    // text cannot equal the output.
    EXPECT_EQ(text.value(), read_data_file("current_forms_written.trwc"));
}

}  // namespace
}  // namespace tarrow
