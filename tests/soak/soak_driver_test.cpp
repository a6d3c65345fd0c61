// The soak driver itself: its step lines survive any text, and each of its
// invariants catches a fault planted in the App between frames.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "app/app.h"
#include "model/project_file.h"
#include "soak/soak_driver.h"
#include "soak/soak_world.h"

namespace tarrow::soak {
namespace {

// Encoding and then decoding must give back an equal step, since both the pipe from a child run
// and the step files carry steps only as such lines.
TEST(SoakSteps, LinesRoundTripAnyText) {
    // The text mixes the separators of the line format (tab, newline) with a literal
    // backslash-x41, which must come back as those four characters and not as "A". The NUL is
    // joined on as a one-character string because a plain C string would end there.
    const std::string awkward = std::string("tab\there\nnew \\x41 \\\\ \x01\x7f", 22) + std::string(1, '\0') +
                                "\xf0\x9f\x8e\xa7 %s ##";
    // The second step sets an absent answer beside answer 0, so a decoder that merges the two
    // fails; the last leaves all but the action at its default.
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
    };
    for (const Step& step : steps) {
        const std::string line = encode_step(step);
        // Readers split on newlines, so a raw one inside a text would cut the step in two.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const std::optional<Step> back = decode_step(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(*back, step) << line;
    }
    // A line with too few fields is refused, and so is a valid one with a field too many.
    EXPECT_FALSE(decode_step("0\t1\tonly a few fields"));
    EXPECT_FALSE(decode_step(encode_step(steps[0]) + "\textra"));
}

// A fault planted before frame `at` of a short, harmless episode.
struct Planted {
    // Compared for equality with `Failure::invariant`, so a fault caught under another name fails
    // the test.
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
             // A valid project under another name, so the file still parses and only the
             // comparison with the open configuration can fail.
             NewAudioConfiguration other;
             other.name = "Not what is open";
             const auto text = json_to_string_pretty_configuration(other);
             // The temporary stream closes at the end of this statement, so the text is on disk
             // before the frame runs.
             std::ofstream(*app.current_file, std::ios::trunc) << text.value();
         }},
        {"index", "forms",
         [](App& app) {
             app.buzz_queue.resize(2);
             // One past the end: two entries allow only 0 and 1.
             app.buzz_index = 2;
             app.buzz_out_open = true;
         }},
        {"index", "forms", [](App& app) { app.source_view = 6; }},
        {"slot-count", "facility",
         [](App& app) {
             app.sdi_channels[3].assignments.pop_back();
             // Set so that the lost slot isn't reported as an unflagged change, which is the
             // "modified" invariant.
             app.modified = true;
         }},
        // Processor time counts against the bound (waiting would not).
        {"frame-time", "empty",
         [](App&) {
             const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
             while (std::chrono::steady_clock::now() < until) {
             }
         }},
        {"exception", "empty", [](App&) { throw std::runtime_error("planted"); }},
    };
    const std::vector<Step> steps(4, Step{.action = Action::Wait});
    for (const Planted& c : cases) {
        int frame = 0;
        EpisodeOptions options{.project = c.project};
        options.before_frame = [&](App& app) {
            // Frames 1 and 2 run untouched, and the equality plants the fault once, just before
            // frame 3.
            if (++frame == 3) c.fault(app);
        };
        const std::optional<Failure> failure = replay_episode(options, steps);
        // Stops the test here, as the next line reads through the optional; a wrong name there
        // still lets later cases run.
        ASSERT_TRUE(failure) << c.invariant << " on " << c.project;
        EXPECT_EQ(failure->invariant, c.invariant) << failure->detail;
    }

    // And the same episode without a fault passes.
    for (const std::string& project : start_project_names())
        EXPECT_FALSE(replay_episode(EpisodeOptions{.project = project}, steps)) << project;
}

}  // namespace
}  // namespace tarrow::soak
