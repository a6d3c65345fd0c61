#include "time_text.h"

#include <date/date.h>

#include <cstdio>

namespace tarrow {

std::string format_time_text(SystemTime t) {
    using namespace std::chrono;
    auto day = floor<date::days>(t);
    date::year_month_day ymd{day};
    date::hh_mm_ss<nanoseconds> hms{t - day};
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                          static_cast<int>(hms.seconds().count()));
    std::string out(buf, static_cast<size_t>(n));
    long long ns = hms.subseconds().count();
    if (ns != 0) {
        if (ns % 1000000 == 0) {
            n = std::snprintf(buf, sizeof buf, ".%03lld", ns / 1000000);
        } else if (ns % 1000 == 0) {
            n = std::snprintf(buf, sizeof buf, ".%06lld", ns / 1000);
        } else {
            n = std::snprintf(buf, sizeof buf, ".%09lld", ns);
        }
        out.append(buf, static_cast<size_t>(n));
    }
    out += "+00:00";
    return out;
}

namespace {
WallClock& wall_clock() {
    static WallClock clock;
    return clock;
}
}  // namespace

void set_wall_clock(WallClock clock) { wall_clock() = std::move(clock); }

SystemTime wall_clock_now() {
    if (const WallClock& clock = wall_clock()) return clock();
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string current_time_text() { return format_time_text(wall_clock_now()); }

}  // namespace tarrow
