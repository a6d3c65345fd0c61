// The times of the window's mouse-button presses: the X server's stamps on
// the steady clock, and the presses taken in the order the window layer
// handles them.
#include "platform/window_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace tarrow {
namespace {

using std::chrono::milliseconds;

const SteadyInstant kStart = SteadyInstant(std::chrono::hours(5));

SteadyInstant at(int ms) { return kStart + milliseconds(ms); }

TEST(PressTimes, StampsKeepTheirDistancesHoweverLateTheyAreRead) {
    struct Note {
        int button;
        std::uint32_t stamp;
        int seen_ms;
    };
    const struct {
        const char* what;
        std::vector<Note> notes;     // in the order read
        std::vector<int> taken;      // the buttons taken, in order
        std::vector<int> times_ms;   // when they happened, on the steady clock
    } cases[] = {
        {"read at once: as stamped", {{0, 5000, 0}, {0, 5100, 100}}, {0, 0}, {0, 100}},
        {"read together after a hold of 10 s: still 1 s apart, at the time the clocks' closest gap gives",
         {{-1, 4000, 0}, {0, 5000, 11000}, {0, 6000, 11000}},
         {0, 0},
         {1000, 2000}},
        {"the 32-bit stamp wraps between two presses", {{0, 0xFFFFFFF0u, 0}, {0, 0x10u, 32}}, {0, 0}, {0, 32}},
        {"a press of another button before it is passed over", {{1, 5000, 0}, {0, 5050, 50}}, {0}, {50}},
        {"a stamp of 0 (CurrentTime) says nothing: the time it was read", {{-1, 5000, 0}, {0, 0, 700}}, {0}, {700}},
    };
    for (const auto& c : cases) {
        PressTimes times;
        for (const Note& n : c.notes) times.note(n.button, n.stamp, at(n.seen_ms));
        std::vector<int> got;
        for (int button : c.taken)
            got.push_back(static_cast<int>((times.take(button, at(99999)) - kStart) / milliseconds(1)));
        EXPECT_EQ(got, c.times_ms) << c.what;
    }
}

TEST(PressTimes, APressNotReadIsTakenAsHappeningNow) {
    PressTimes times;
    times.note(0, 5000, at(0));
    EXPECT_EQ(times.take(0, at(10)), at(0));
    EXPECT_EQ(times.take(0, at(20)), at(20)) << "each noted press is taken once";
    times.note(2, 5100, at(100));
    times.forget();
    EXPECT_EQ(times.take(2, at(300)), at(300)) << "forgotten once the window layer handled what was read";
}

}  // namespace
}  // namespace tarrow
