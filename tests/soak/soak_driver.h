#pragma once
// The soak driver: runs the whole window headless from a start project,
// either inventing steps with a seeded random generator (from what the last
// frame drew) or replaying a given step list, and checks the invariants
// after every frame:
// - no exception leaves a frame (sanitizer reports end the process);
// - a frame that changes the configuration sets `modified`, unless the
//   configuration then equals its file (a load, a save, an auto-save) or is
//   a fresh empty one without a file; a frame that loads a file ends with
//   the configuration equal to the file and unmodified; the window never
//   closes while `modified` is set;
// - every project file written reads back equal to the configuration; no
//   file is written where none may be, and no temporary file is left behind;
// - indices held in the App stay within their lists, and slot counts match
//   the slots (unless the file said otherwise already);
// It also notes the processor time (the thread's own) that each frame took,
// and keeps the slowest frames with their steps: a figure to read, not a
// bound, since under the sanitizers and on a busy machine it says little
// about the Release program (whose frames the benchmarks measure). Frames
// that ran an outside program (dialogs, message boxes and exports), read or
// wrote a project file or loaded a picture (once per picture) hold the frame
// by design and are not counted.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "soak/soak_steps.h"

namespace tarrow {
struct App;
}

namespace tarrow::soak {

struct Failure {
    std::string invariant;  // short name, the same for the same fault
    std::string detail;
    size_t step = 0;        // index of the step during which it happened
};

// A frame's processor time and what its step did.
struct SlowFrame {
    double ms = 0;
    std::string step;
};

// How many of the slowest frames are kept.
inline constexpr size_t kSlowFramesKept = 3;

// What the runs did, to see that they reach where they should.
struct SoakStats {
    size_t frames = 0;
    size_t changes = 0;          // frames that changed the configuration
    size_t files_read_back = 0;  // project files written and read back
    size_t programs_run = 0;     // frames that ran a fake program
    // The slowest frames of those that ran no program and touched no file,
    // slowest first, at most kSlowFramesKept.
    std::vector<SlowFrame> slowest;
};

// Adds a frame to the slowest ones when it is among them.
void keep_slowest(std::vector<SlowFrame>& slowest, SlowFrame frame);

struct EpisodeOptions {
    std::string project = "empty";
    // Called with each step before it runs (to keep the list when the
    // process dies on the way).
    std::function<void(const Step&)> on_step;
    SoakStats* stats = nullptr;  // added to when given
    // Runs before every frame: for tests that plant a fault and check that
    // the driver finds it.
    std::function<void(App&)> before_frame;
};

// Invents up to `max_steps` steps from `seed` and runs them; no step starts
// after `deadline`.
std::optional<Failure> run_random_episode(const EpisodeOptions& options, uint64_t seed, size_t max_steps,
                                          std::chrono::steady_clock::time_point deadline =
                                              std::chrono::steady_clock::time_point::max());

// Runs the given steps.
std::optional<Failure> replay_episode(const EpisodeOptions& options, const std::vector<Step>& steps);

}  // namespace tarrow::soak
