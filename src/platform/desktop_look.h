#pragma once
// The desktop's preference for a light or a dark look, as the desktop portal
// reports it on the session bus (setting "color-scheme" of
// "org.freedesktop.appearance").

#include <chrono>
#include <optional>
#include <string>

namespace tarrow {

enum class DesktopLook {
    Unknown,  // no bus, no portal, no answer in time, or no preference
    Dark,
    Light,
};

// The longest start-up waits for the desktop's answer, connecting to the bus
// included: a desktop without a portal, or a bus that does not answer,
// delays the window by this much at most.
inline constexpr std::chrono::milliseconds kDesktopLookWait{300};

// The session bus's address, local sockets only: the "unix:" entries of
// DBUS_SESSION_BUS_ADDRESS, else the socket "bus" in XDG_RUNTIME_DIR when it
// is there. None otherwise: the program starts no bus and runs nothing to
// find one.
std::optional<std::string> session_bus_address();

// Asks the desktop portal for the colour-scheme preference (1 dark, 2
// light) on the session bus, waiting at most `wait` in all. Any failure is
// Unknown. Blocks the calling thread; starts no thread.
DesktopLook read_desktop_look(std::chrono::milliseconds wait = kDesktopLookWait);

}  // namespace tarrow
