#pragma once
// Time texts: UTC as RFC 3339 with the offset "+00:00" and a fraction of
// 3, 6 or 9 digits only when the sub-second part is not zero.

#include <chrono>
#include <functional>
#include <string>

namespace tarrow {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

std::string format_time_text(SystemTime t);

// The wall clock that every stored time reads. Tests replace it with a fixed
// or stepping clock; an empty function restores the system clock.
using WallClock = std::function<SystemTime()>;
void set_wall_clock(WallClock clock);
SystemTime wall_clock_now();

// The current UTC time (of the wall clock above) as time text.
std::string current_time_text();

}  // namespace tarrow
