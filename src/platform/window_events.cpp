#include "platform/window_events.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>

// GLFW's X connection, as glfw3native.h declares it (that header would also
// want the headers of the X extensions GLFW uses).
extern "C" Display* glfwGetX11Display(void);

// Written against GLFW 3.3, whose glfwPollEvents takes exactly the events
// already in Xlib's queue when the queue is not empty (read_x11 has seen
// them): revisit on an upgrade.
static_assert(GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR == 3, "the window's event reading is written for GLFW 3.3");

namespace tarrow {

std::int64_t ServerClock::unwrapped(std::uint32_t server_ms) const {
    // The stamps seen are close together: the signed difference to the
    // latest crosses a wrap of the 32-bit counter.
    return last_unwrapped_ + static_cast<std::int32_t>(server_ms - last_stamp_);
}

void ServerClock::note(std::uint32_t server_ms, SteadyInstant seen) {
    const std::int64_t ms = started_ ? unwrapped(server_ms) : 0;
    const SteadyInstant::duration offset = seen.time_since_epoch() - std::chrono::milliseconds(ms);
    if (!started_ || offset < offset_) offset_ = offset;
    if (!started_ || ms > last_unwrapped_) {
        last_stamp_ = server_ms;
        last_unwrapped_ = ms;
    }
    started_ = true;
}

SteadyInstant ServerClock::to_steady(std::uint32_t server_ms, SteadyInstant fallback) const {
    if (!started_) return fallback;
    return SteadyInstant(offset_ + std::chrono::duration_cast<SteadyInstant::duration>(
                                       std::chrono::milliseconds(unwrapped(server_ms))));
}

void PressTimes::note(int button, std::uint32_t server_ms, SteadyInstant seen) {
    // A stamp of 0 (CurrentTime, in events some tools send) says nothing.
    if (server_ms != 0) clock_.note(server_ms, seen);
    if (button >= 0) presses_.push_back({button, server_ms, seen});
}

SteadyInstant PressTimes::take(int button, SteadyInstant now) {
    while (!presses_.empty()) {
        const Press press = presses_.front();
        presses_.pop_front();
        // Mapped now, with every stamp read so far behind the clock.
        if (press.button == button) return press.stamp != 0 ? clock_.to_steady(press.stamp, press.seen) : press.seen;
    }
    return now;
}

namespace {

// The window layer's number of an X button, or -1 for the wheel's buttons
// (4 to 7), which it turns into scrolling: 1, 2 and 3 are the left, middle
// and right buttons (GLFW 0, 2 and 1), and from 8 on it counts on from 3.
int glfw_button(unsigned int x_button) {
    switch (x_button) {
        case Button1: return GLFW_MOUSE_BUTTON_LEFT;
        case Button2: return GLFW_MOUSE_BUTTON_MIDDLE;
        case Button3: return GLFW_MOUSE_BUTTON_RIGHT;
        default: return x_button > 7 ? static_cast<int>(x_button) - Button1 - 4 : -1;
    }
}

struct Reading {
    PressTimes* times;
    SteadyInstant now;
};

// Called by Xlib for each event in its queue, once each; takes none out.
Bool note_event(Display*, XEvent* event, XPointer arg) {
    auto& reading = *reinterpret_cast<Reading*>(arg);
    try {
        switch (event->type) {
            case ButtonPress:
                reading.times->note(glfw_button(event->xbutton.button), static_cast<std::uint32_t>(event->xbutton.time),
                                    reading.now);
                break;
            case ButtonRelease:
                reading.times->note(-1, static_cast<std::uint32_t>(event->xbutton.time), reading.now);
                break;
            case KeyPress:
            case KeyRelease: reading.times->note(-1, static_cast<std::uint32_t>(event->xkey.time), reading.now); break;
            case MotionNotify:
                reading.times->note(-1, static_cast<std::uint32_t>(event->xmotion.time), reading.now);
                break;
            case EnterNotify:
            case LeaveNotify:
                reading.times->note(-1, static_cast<std::uint32_t>(event->xcrossing.time), reading.now);
                break;
            case PropertyNotify:
                reading.times->note(-1, static_cast<std::uint32_t>(event->xproperty.time), reading.now);
                break;
            default: break;
        }
    } catch (...) {
        // Out of memory: the press goes without its stamp (taken as now).
    }
    return False;
}

}  // namespace

void PressTimes::read_x11(SteadyInstant now) {
    Display* display = glfwGetX11Display();
    if (!display) return;
    Reading reading{this, now};
    XEvent unused;
    // The predicate declines every event: Xlib reads what the server has
    // sent, shows each event of its queue once and keeps them all.
    XCheckIfEvent(display, &unused, note_event, reinterpret_cast<XPointer>(&reading));
}

WindowWait::WindowWait() : display_(glfwGetX11Display()) {
    if (display_) wake_.adopt(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
}

void WindowWait::wait() {
    auto* display = static_cast<Display*>(display_);
    if (!display || !wake_) {
        glfwWaitEvents();
        return;
    }
    // XPending flushes what the program sent and reads what came; an
    // interrupted wait looks again.
    while (XPending(display) == 0) {
        pollfd watched[] = {{ConnectionNumber(display), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents != 0) {
            eventfd_t count = 0;
            (void)eventfd_read(wake_.get(), &count);
            return;
        }
    }
}

void WindowWait::wake() {
    if (!display_ || !wake_) {
        glfwPostEmptyEvent();
        return;
    }
    // A full counter (never, in practice) is already a wake.
    (void)eventfd_write(wake_.get(), 1);
}

}  // namespace tarrow
