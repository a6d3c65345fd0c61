#pragma once
// The window's events as the X connection brings them: when its mouse
// buttons were pressed, by the X server's clock, and the wait of an idle
// window for events or a wake.
//
// The window layer (GLFW) hands events on without their times, and a program
// that was held (a file dialog, a long save, a busy machine, a stopped
// process) handles what came meanwhile all at once: the time it handles an
// event at says nothing about when it happened. The X server stamps each
// event as it happens; the window reads those stamps from the X connection's
// queue before the window layer takes the events out of it. So the window
// layer must not read the connection unseen: the window waits for events
// itself (WindowWait) rather than in glfwWaitEvents, which would read and
// handle them at once.

#include <chrono>
#include <cstdint>
#include <deque>

#include "platform/descriptor.h"

namespace tarrow {

using SteadyInstant = std::chrono::steady_clock::time_point;

// The X server's millisecond clock (32 bits, wrapping after about 49 days)
// on this program's steady clock. An event is seen no earlier than it
// happened, so the smallest gap seen between the two clocks is the closest
// to their true offset; a held program sees larger gaps and changes nothing.
class ServerClock {
public:
    // An event stamped `server_ms` was seen at `seen`.
    void note(std::uint32_t server_ms, SteadyInstant seen);
    // When an event stamped `server_ms` happened; `fallback` before any note.
    SteadyInstant to_steady(std::uint32_t server_ms, SteadyInstant fallback) const;

private:
    // Milliseconds since the first stamp noted, across wraps.
    std::int64_t unwrapped(std::uint32_t server_ms) const;

    bool started_ = false;
    std::uint32_t last_stamp_ = 0;
    std::int64_t last_unwrapped_ = 0;
    SteadyInstant::duration offset_{};  // steady time less server time
};

// Presses waiting in the X connection, in order, for the window layer's
// callbacks to take one by one as they handle them.
class PressTimes {
public:
    // A press of `button` (the window layer's number) stamped `server_ms`,
    // read at `seen`. Any stamped event, `button` -1, sets the clock only.
    void note(int button, std::uint32_t server_ms, SteadyInstant seen);
    // When the press of `button` being handled now happened: the first noted
    // press of that button (those noted before it, of other buttons, are
    // dropped); `now` when none was noted (it came in after the reading, and
    // so just now).
    SteadyInstant take(int button, SteadyInstant now);
    // After the window layer has handled every event read.
    void forget() { presses_.clear(); }

    // Reads what the X server has sent into the connection's queue and
    // notes the stamps of the events waiting there, before the window layer
    // (glfwPollEvents) takes them out. Does nothing off X11.
    void read_x11(SteadyInstant now);

private:
    struct Press {
        int button;
        std::uint32_t stamp;
        SteadyInstant seen;
    };
    ServerClock clock_;
    std::deque<Press> presses_;
};

// The idle window's sleep: until the X server has sent something, left in
// the connection's queue for PressTimes::read_x11, or another thread woke
// it. Off X11, or without a descriptor to wake it by, the window layer waits
// and wakes the window itself (glfwWaitEvents, glfwPostEmptyEvent). Needs an
// initialised GLFW and its window.
class WindowWait {
public:
    WindowWait();
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

    // On the window's thread.
    void wait();
    // From any thread: the wait ends, or the next one does not sleep.
    void wake();

private:
    void* display_;    // the X connection (Display), if any
    Descriptor wake_;  // an eventfd
};

}  // namespace tarrow
