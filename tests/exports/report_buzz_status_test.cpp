/*
 * Checks report_buzz_status, which gives a configuration's status text and an optional completion
 * time. The helpers build an App with one video channel whose audio slots carry the sources and
 * buzz results under test. One test runs a table of slot combinations against the expected status
 * text, the other pins down which clock or field the completion time is taken from.
 */
#include "exports/report_buzz_status.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "model/time_text.h"

namespace tarrow {
namespace {

SdiAssignment slot(std::optional<AudioSource> source, BuzzResult result, bool muted = false) {
    SdiAssignment s;
    s.assigned = std::move(source);
    s.buzz_result = result;
    s.muted = muted;
    return s;
}

const AudioSource kMadi1 = MadiChannel{1, 3, "", false, ""};
const AudioSource kMadi2 = MadiChannel{1, 4, "L", true, "x"};
const AudioSource kDante = DanteChannel{1, 1, false, ""};

App with_slots(std::vector<SdiAssignment> slots) {
    App app;
    app.sdi_channels.resize(1);
    app.sdi_channels[0].assignments = std::move(slots);
    app.config_header.modified_at = "2024-03-01T23:30:00-02:00";
    return app;
}

TEST(ReportBuzzStatus, StatusTable) {
    using R = BuzzResult;
    // Only slots with a MADI source decide the status: a failed Dante slot beside two verified
    // MADI slots still gives Completed. Muting does not exempt a slot, so the muted pending one
    // keeps the result at Incomplete.
    const struct {
        std::vector<SdiAssignment> slots;
        const char* status;
    } cases[] = {
        {{}, "No MADI Assignments"},
        {{slot(kDante, R::Failed), slot(std::nullopt, R::Verified)}, "No MADI Assignments"},
        {{slot(kMadi1, R::Verified), slot(kMadi1, R::Pending)}, "Incomplete"},
        {{slot(kMadi1, R::Verified), slot(kMadi1, R::Failed)}, "Errors/Incomplete"},
        {{slot(kMadi1, R::Verified), slot(kMadi1, R::Verified), slot(kDante, R::Failed)}, "Completed"},
        {{slot(kMadi1, R::Skipped), slot(kMadi2, R::Verified)}, "Incomplete"},
        {{slot(kMadi1, R::Verified), slot(kMadi2, R::Failed)}, "Errors/Incomplete"},
        {{slot(kMadi1, R::Verified), slot(kMadi2, R::Pending, true)}, "Incomplete"},
    };
    for (const auto& c : cases) {
        const ReportBuzzStatus got = report_buzz_status(with_slots(c.slots));
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.completion_time.has_value(), std::string(c.status) == "Completed") << c.status;
    }
}

TEST(ReportBuzzStatus, CompletionTimeIsTheModifiedTimeInUtcElseNow) {
    App app = with_slots({slot(kMadi1, BuzzResult::Verified)});
    // 23:30 at two hours behind UTC is 01:30 on the next day.
    EXPECT_EQ(report_buzz_status(app).completion_time, "2024-03-02 01:30 UTC");
    app.config_header.modified_at = "";
    app.config_header.buzz_out_completed_at = "2020-01-01T00:00:00Z";
    using namespace std::chrono;
    // With modified_at empty the clock decides, even though buzz_out_completed_at is set. The 59
    // seconds are dropped, not rounded up to 21:59.
    set_wall_clock([] { return SystemTime{sys_days{year{2026} / 12 / 17} + hours{21} + minutes{58} + seconds{59}}; });
    EXPECT_EQ(report_buzz_status(app).completion_time, "2026-12-17 21:58 UTC");
    set_wall_clock({});
}

}  // namespace
}  // namespace tarrow
