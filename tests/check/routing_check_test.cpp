#include "check/routing_check.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/icons.h"
#include "model/video.h"

namespace tarrow {
namespace {

SdiChannel channel(std::string name, std::vector<SdiAssignment> slots) {
    SdiChannel c;
    c.name = std::move(name);
    c.assignments = std::move(slots);
    c.embedded_audio_count = c.assignments.size();
    return c;
}

SdiAssignment slot(std::string name, std::optional<AudioSource> source = std::nullopt, bool muted = false) {
    SdiAssignment s;
    s.name = std::move(name);
    s.assigned = std::move(source);
    s.muted = muted;
    return s;
}

const std::string kWarn = icon_to_string(icon::warning);

TEST(RoutingCheck, EmptyConfigurationHasNoIssues) {
    App app;
    EXPECT_TRUE(run_routing_check(app).empty());
    EXPECT_FALSE(routing_has_issues(app));
}

TEST(RoutingCheck, ThreeBlocksInOrder) {
    App app;
    app.madi_channels = {{1, 3, "L", false, ""}, {1, 4, "L", true, ""}, {1, 5, "", false, "Desk"}};
    app.dante_channels = {{2, 1, false, ""}};
    app.aes_channels = {{1, "L", true, ""}};
    app.embedded_channels = {{1, 2, 8, false, "", ""}};
    const AudioSource ignored_aes = AesChannel{1, "L", false, ""};  // copy's own flag is stale
    const AudioSource madi5_edited = MadiChannel{1, 5, "", false, "Old name"};
    // A copy whose record was deleted: judged by its own flag.
    const AudioSource deleted_ignored = DanteChannel{9, 9, true, ""};
    app.sdi_channels = {
        channel("Camera 1", {slot("CH1", ignored_aes), slot("CH2"), slot("CH3", std::nullopt, true),
                             slot("Embedded 4", madi5_edited, true), slot("CH5", ignored_aes)}),
        channel("Cam 2", {slot("CH1", deleted_ignored)}),
    };
    app.sdi_channels[1].enabled = false;
    app.sdi_channels[1].assignments.push_back(slot("X"));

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

TEST(RoutingCheck, IgnoreTestMatchesEmbeddedByGroupSizeToo) {
    App app;
    app.embedded_channels = {{1, 1, 8, true, "", ""}};
    // Same label, other group size: not that record, so the copy's flag counts.
    app.sdi_channels = {channel("C", {slot("CH1", EmbeddedChannel{1, 1, 16, false, "", ""})})};
    EXPECT_TRUE(run_routing_check(app).empty());
    EXPECT_FALSE(routing_has_issues(app));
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
    ignored.sdi_channels = {channel("C", {slot("CH1", MilanChannel{1, 1, false, ""})})};
    App clean;
    clean.milan_channels = {{1, 1, false, ""}};
    clean.sdi_channels = {channel("C", {slot("CH1", MilanChannel{1, 1, false, "x"}), slot("CH2", std::nullopt, true)})};
    for (const App* app : {&unassigned, &ignored, &clean})
        EXPECT_EQ(routing_has_issues(*app), !run_routing_check(*app).empty());
    EXPECT_TRUE(run_routing_check(clean).empty());
}

}  // namespace
}  // namespace tarrow
