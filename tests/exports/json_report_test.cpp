/*
 * Checks the JSON report made from a configuration: one test compares the whole text, the others
 * parse it and look at the parts they need. Much of the checking concerns the two views of an
 * assignment, since a slot describes the copy of the source it holds while the source list
 * describes the live record and looks up its slots by kind and numbers. The last test feeds a
 * report to the project loader, which must refuse it and keep the open configuration.
 */
#include "exports/json_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_env.h"
#include "app/project_io.h"
#include "exports/export_fixture.h"
#include "model/uuid.h"

namespace tarrow {
namespace {

using testing::export_fixture;
using testing::FixedClock;
using testing::slot_with;
using testing::TempDir;
using testing::video_channel;
namespace fs = std::filesystem;

TEST(JsonReport, WholeDocument) {
    // Must exist before the report is built, as the generated_utc text below depends on it.
    FixedClock clock;
    App app;
    app.config_header.name = "Truck \"7\"";
    // Ids are parsed and written anew, so the upper-case one below comes out in lower case.
    const auto id = [](const char* text) { return parse_uuid(text).value(); };
    app.video_groups = {{id("0f0e0d0c-0b0a-4908-8706-050403020100"), "Stage", "", Rgb{255, 0, 128}},
                        {id("AAAAAAAA-0000-4000-8000-000000000001"), "B", "d", std::nullopt}};
    // A slot without a source can still be confirmed and carry a note. The report gives null for
    // its kind, label and description but keeps the other two values.
    SdiAssignment empty = slot_with("CH2");
    empty.confirmed = true;
    empty.notes = "n";
    app.sdi_channels = {
        video_channel("Cam", VideoSourceType::ST2022, {slot_with("CH1", AudioSource{MadiChannel{1, 5, "", false, ""}}), empty},
                      id("99999999-9999-4999-8999-999999999999"), "Hall"),
        video_channel("Bare", VideoSourceType::SDI, {}),
    };
    // This channel has no slots, so the expected 4 shows that the report writes the stored count
    // and does not count the slots.
    app.sdi_channels[1].embedded_audio_count = 4;
    // Differs from the slot's copy in its mute flag and description, yet the pair 1 and 5 still
    // links them. The slot therefore says "MADI 1.05" where the source says "Host".
    app.madi_channels = {{1, 5, "", true, "Host"}};
    const auto report = build_json_report(app);
    ASSERT_TRUE(report) << report.error();
    // Comparing text fixes the order of keys, the indentation and the missing line end as well as
    // the values. The source label "1.5 " keeps the blank that stands before an empty side.
    EXPECT_EQ(report.value(), R"({
  "report_version": "3",
  "configuration_name": "Truck \"7\"",
  "generated_utc": "2025-06-01T12:34:56.500+00:00",
  "video_groups": [
    {
      "id": "0f0e0d0c-0b0a-4908-8706-050403020100",
      "name": "Stage",
      "description": "",
      "color": [
        255,
        0,
        128
      ]
    },
    {
      "id": "aaaaaaaa-0000-4000-8000-000000000001",
      "name": "B",
      "description": "d",
      "color": null
    }
  ],
  "sdi_channels": [
    {
      "source_type": "ST 2022",
      "name": "Cam",
      "embedded_audio_count": 2,
      "location": "Hall",
      "group_id": "99999999-9999-4999-8999-999999999999",
      "slots": [
        {
          "slot": "CH1",
          "assigned_kind": "MADI",
          "assigned_label": "M 1.05",
          "description": "MADI 1.05",
          "confirmed": false,
          "notes": ""
        },
        {
          "slot": "CH2",
          "assigned_kind": null,
          "assigned_label": null,
          "description": null,
          "confirmed": true,
          "notes": "n"
        }
      ]
    },
    {
      "source_type": "SDI",
      "name": "Bare",
      "embedded_audio_count": 4,
      "location": "",
      "group_id": null,
      "slots": []
    }
  ],
  "sources": [
    {
      "kind": "MADI",
      "label": "1.5 ",
      "description": "Host",
      "muted": true,
      "assignments": [
        {
          "sdi_channel": "Cam",
          "sdi_slot": "CH1"
        }
      ]
    }
  ]
})");
}

TEST(JsonReport, EmptyConfiguration) {
    const auto report = build_json_report(App{});
    ASSERT_TRUE(report);
    // The ordered type keeps the keys as they stand in the text; the plain json type would sort
    // them and hide a change of order.
    const auto doc = nlohmann::ordered_json::parse(report.value());
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"report_version", "configuration_name", "generated_utc", "video_groups",
                                              "sdi_channels", "sources"}));
    // The lists must be present as empty arrays. A missing key would read as null here and fail
    // the comparison.
    EXPECT_EQ(doc["video_groups"], nlohmann::ordered_json::array());
    EXPECT_EQ(doc["sdi_channels"], nlohmann::ordered_json::array());
    EXPECT_EQ(doc["sources"], nlohmann::ordered_json::array());
}

// Sources find their slots by kind and numbers: descriptions, ignore flags
// and slot mutes play no part, an embedded group size does.
TEST(JsonReport, SourcesListTheSlotsWithTheirKindAndNumbers) {
    const auto report = build_json_report(export_fixture());
    ASSERT_TRUE(report);
    const auto doc = nlohmann::ordered_json::parse(report.value());
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Rows stand in the order of the report's sources. The two Dante records share their numbers,
    // so both claim the same slot. For MADI the side counts too: "1.5 L" has two slots and "1.5 "
    // has none.
    const struct {
        const char* kind;
        const char* label;
        Pairs slots;
    } want[] = {
        {"MADI", "1.5 L", {{"Cam 1", "CH1"}, {"Cam 2", "CH1"}}},
        {"MADI", "1.2 R", {}},
        {"MADI", "1.5 ", {}},
        {"Dante", "D 2.05", {{"Cam 1", "CH2"}}},
        {"Dante", "D 2.05", {{"Cam 1", "CH2"}}},
        {"AES", "A 1.03 L", {}},
        {"Embedded", "E 1.2", {}},
    };
    const auto& sources = doc["sources"];
    // Stops the test on a wrong count, because the loop indexes both lists with the same number.
    ASSERT_EQ(sources.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i]["kind"], want[i].kind);
        EXPECT_EQ(sources[i]["label"], want[i].label);
        Pairs got;
        for (const auto& a : sources[i]["assignments"]) got.emplace_back(a["sdi_channel"], a["sdi_slot"]);
        EXPECT_EQ(got, want[i].slots);
    }
    EXPECT_EQ(sources[2]["muted"], true);
    EXPECT_EQ(sources[3]["description"], "Vocal, lead");
    // A slot reports the copy it holds, not the live record.
    EXPECT_EQ(doc["sdi_channels"][1]["slots"][0]["description"], "Old name");
    // This slot has the same label as the embedded source in the table above, which lists no
    // slots: the label leaves out the group size that keeps them apart.
    EXPECT_EQ(doc["sdi_channels"][1]["slots"][2]["assigned_label"], "E 1.2");
}

TEST(JsonReport, TheProjectLoaderRefusesTheReport) {
    testing::Sandbox user;
    TempDir dir;
    const auto report = build_json_report(export_fixture());
    ASSERT_TRUE(report);
    testing::write_text(dir / "report.json", report.value());
    App app;
    // Marks the configuration that is open before the load, so the checks at the end can tell that
    // the refused file changed nothing.
    app.config_header.name = "Open";
    ::testing::internal::CaptureStderr();
    load_configuration_from_path(app, dir / "report.json");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("This appears to be an exported report file, not a configuration file."), std::string::npos) << err;
    EXPECT_EQ(app.config_header.name, "Open");
    EXPECT_TRUE(app.sdi_channels.empty());
}

}  // namespace
}  // namespace tarrow
