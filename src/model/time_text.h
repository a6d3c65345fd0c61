#pragma once
// Time texts: UTC as RFC 3339 with the offset "+00:00" and a fraction of
// 3, 6 or 9 digits only when the sub-second part is not zero.

#include <chrono>
#include <string>

namespace tarrow {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

std::string format_time_text(SystemTime t);
// The current UTC time as time text.
std::string current_time_text();

}  // namespace tarrow
