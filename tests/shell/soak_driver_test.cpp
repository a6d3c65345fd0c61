// The soak driver itself: its step lines survive any text, each of its
// invariants catches a fault planted in the App between frames, and it names
// the slowest frames.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/app.h"
#include "editor/matrix_view.h"
#include "model/project_file.h"
#include "soak/soak_driver.h"
#include "soak/soak_world.h"

namespace tarrow::soak {
namespace {

TEST(SoakSteps, LinesRoundTripAnyText) {
    const std::string awkward = std::string("tab\there\nnew \\x41 \\\\ \x01\x7f", 22) + std::string(1, '\0') +
                                "\xf0\x9f\x8e\xa7 %s ##";
    const Step steps[] = {
        {.action = Action::Click, .target = {DrawnKind::Shape, "##central_panel/matrix_body", "", 417}},
        {.action = Action::Drag,
         .target = {DrawnKind::Button, "w", awkward, 2},
         .to = {DrawnKind::Label, awkward, "x", 0},
         .answers = {.open = 3, .save_project = std::nullopt, .save_export = 0, .converter_works = true,
                     .opener_works = false}},
        {.action = Action::Type, .target = {DrawnKind::TextField, "Rename Configuration", "", 0}, .text = awkward,
         .key = 257},
        {.action = Action::Key, .key = 83, .ctrl = true, .shift = true},
        {.action = Action::Scroll, .target = {DrawnKind::Button, "##editor", "", 0}, .fraction = 0.625f},
        {.action = Action::Wait},
        {.action = Action::Resize, .width = 1400, .height = 700},
    };
    for (const Step& step : steps) {
        const std::string line = encode_step(step);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const std::optional<Step> back = decode_step(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(*back, step) << line;
    }
    EXPECT_FALSE(decode_step("0\t1\tonly a few fields"));
    EXPECT_FALSE(decode_step(encode_step(steps[0]) + "\textra"));
}

// A fault planted before frame `at` of a short, harmless episode.
struct Planted {
    const char* invariant;
    const char* project;
    std::function<void(App&)> fault;
};

TEST(SoakDriver, EachInvariantCatchesAPlantedFault) {
    const Planted cases[] = {
        {"modified", "forms", [](App& app) { app.madi_channels.push_back({9, 1, "L", false, ""}); }},
        {"modified", "empty", [](App& app) { app.config_header.author = "someone"; }},
        {"readback", "facility",
         [](App& app) {
             NewAudioConfiguration other;
             other.name = "Not what is open";
             const auto text = json_to_string_pretty_configuration(other);
             std::ofstream(*app.current_file, std::ios::trunc) << text.value();
         }},
        // As if a load had come in marked modified.
        {"load", "forms",
         [](App& app) {
             app.config_header.modified_at = "2030-01-01T00:00:00+00:00";
             app.modified = true;
         }},
        {"index", "forms",
         [](App& app) {
             app.buzz_queue.resize(2);
             app.buzz_index = 2;
             app.buzz_out_open = true;
         }},
        {"index", "forms", [](App& app) { app.source_view = 6; }},
        {"slot-count", "facility",
         [](App& app) {
             app.sdi_channels[3].assignments.pop_back();
             app.modified = true;
         }},
        {"exception", "empty", [](App&) { throw std::runtime_error("planted"); }},
        {"settings", "forms",
         [](App&) { std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/tarrow/settings.json") << "{"; }},
    };
    const std::vector<Step> steps(4, Step{.action = Action::Wait});
    int frame = 0;
    EpisodeOptions matrix{.project = "forms"};
    // Rows the view's key says are fresh, but are not: they stay.
    matrix.before_frame = [&](App& app) {
        if (++frame < 3) return;
        app.matrix_view_enabled = true;
        app.matrix_cache.rows = {MadiChannel{77, 1, "L", false, ""}};
        app.matrix_cache.row_labels = matrix_row_labels(app.matrix_cache.rows);
        app.matrix_cache.sources_hash = matrix_cache_key(app);
    };
    const std::optional<Failure> stale = replay_episode(matrix, steps);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->invariant, "matrix-cache");

    for (const Planted& c : cases) {
        frame = 0;
        EpisodeOptions options{.project = c.project};
        options.before_frame = [&](App& app) {
            if (++frame == 3) c.fault(app);
        };
        const std::optional<Failure> failure = replay_episode(options, steps);
        ASSERT_TRUE(failure) << c.invariant << " on " << c.project;
        EXPECT_EQ(failure->invariant, c.invariant) << failure->detail;
    }

    // And the same episode without a fault passes.
    for (const std::string& project : start_project_names())
        EXPECT_FALSE(replay_episode(EpisodeOptions{.project = project}, steps)) << project;
}

// Spends `ms` of this thread's processor time.
void burn_processor_time(double ms) {
    const auto now = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double until = now() + ms;
    while (now() < until) {
    }
}

// Frame time is a figure, not an invariant: slow frames fail nothing, and the
// stats name the slowest, slowest first, with the steps that drew them.
TEST(SoakDriver, NamesTheSlowestFramesWithTheirSteps) {
    const std::vector<Step> steps = {
        {.action = Action::Wait},
        {.action = Action::Resize, .width = 1600, .height = 900},
        {.action = Action::Wait},
        {.action = Action::Resize, .width = 1920, .height = 1080},
        {.action = Action::Wait},
    };
    // Far above what any frame of these steps takes by itself.
    const double burnt_ms[] = {0, 200, 0, 400, 0};
    SoakStats stats;
    size_t running = 0;  // 1 + the index of the step running
    size_t burnt_in = 0;
    EpisodeOptions options{.project = "forms"};
    options.stats = &stats;
    options.on_step = [&](const Step&) { ++running; };
    options.before_frame = [&](App&) {
        if (running == 0 || burnt_in == running) return;
        burnt_in = running;
        burn_processor_time(burnt_ms[running - 1]);
    };
    EXPECT_FALSE(replay_episode(options, steps));
    ASSERT_EQ(stats.slowest.size(), kSlowFramesKept);
    EXPECT_GE(stats.slowest[0].ms, 400);
    EXPECT_EQ(stats.slowest[0].step, describe_step(steps[3]));
    EXPECT_GE(stats.slowest[1].ms, 200);
    EXPECT_EQ(stats.slowest[1].step, describe_step(steps[1]));
    EXPECT_LE(stats.slowest[2].ms, stats.slowest[1].ms);
    EXPECT_GT(stats.frames, steps.size());
}

}  // namespace
}  // namespace tarrow::soak
