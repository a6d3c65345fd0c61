#pragma once
// Time texts: UTC as RFC 3339 with the offset "+00:00" and a fraction of
// 3, 6 or 9 digits only when the sub-second part is not zero.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The parts of an RFC 3339 date-time text as it writes them.
struct TimeFields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    long long nanoseconds = 0;  // the fraction, cut after nine digits
    int offset_minutes = 0;     // east of UTC; 0 for "Z"
};
// The same reading as parse_time_text, keeping the parts and the offset.
std::optional<TimeFields> parse_time_fields(std::string_view text);

// Reads RFC 3339 date-time text ("T", "t" or a blank between date and time,
// an optional fraction, "Z", "z" or a numeric offset) as the instant it
// names; nullopt for anything else, including impossible dates.
std::optional<SystemTime> parse_time_text(std::string_view text);

// The instant in UTC as the reports show it: "%Y-%m-%d %H:%M UTC".
std::string format_report_time(SystemTime t);

}  // namespace tarrow
