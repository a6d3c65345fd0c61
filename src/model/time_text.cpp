/*
 * Converts between UTC instants and text, and supplies the current instant from a replaceable
 * clock. Writing splits an instant into its day and the time since midnight. Reading moves one
 * shared position through the text, part by part, and gives up at the first mismatch; the calendar
 * date is checked before the offset is taken off to reach UTC.
 */
#include "model/time_text.h"

#include <date/date.h>

#include <cstdio>

namespace tarrow {

std::string format_time_text(SystemTime t) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is never negative: one second before 1970
    // gives 1969-12-31 and 23:59:59, where truncation would give 1970-01-01 and minus one second.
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
        // Takes the shortest width that loses nothing: 250000000 ns gives ".250", 250000 ns
        // ".000250" and 1500 ns ".000001500".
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
    // Built on the first call, so it is ready even when another file's static initialiser asks for
    // the time.
    static WallClock clock;
    return clock;
}
}  // namespace

void set_wall_clock(WallClock clock) { wall_clock() = std::move(clock); }

SystemTime wall_clock_now() {
    // An empty function tests false and falls through to the system clock.
    if (const WallClock& clock = wall_clock()) return clock();
    // The system clock's own tick differs between platforms; the cast brings it to the nanoseconds
    // of SystemTime.
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string current_time_text() { return format_time_text(wall_clock_now()); }

}  // namespace tarrow

namespace tarrow {

namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool read_digits(std::string_view text, size_t& pos, size_t digits, int& out) {
    // `pos` moves only on success, but `out` may hold part of a number after a failure, so callers
    // must drop it.
    if (pos + digits > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<TimeFields> parse_time_fields(std::string_view text) {
    size_t pos = 0;
    TimeFields f;
    // The || chain runs left to right and stops at the first failure, so each step starts where
    // the one before ended.
    if (!read_digits(text, pos, 4, f.year) || !expect(text, pos, '-') || !read_digits(text, pos, 2, f.month) ||
        !expect(text, pos, '-') || !read_digits(text, pos, 2, f.day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!read_digits(text, pos, 2, f.hour) || !expect(text, pos, ':') || !read_digits(text, pos, 2, f.minute) ||
        !expect(text, pos, ':') || !read_digits(text, pos, 2, f.second))
        return std::nullopt;
    // Second 60 is let through for leap seconds; in parse_time_text it rolls over into the next
    // minute.
    if (f.hour > 23 || f.minute > 59 || f.second > 60) return std::nullopt;
    const date::year_month_day ymd{date::year{f.year}, date::month{static_cast<unsigned>(f.month)},
                                   date::day{static_cast<unsigned>(f.day)}};
    // Rejects month 0 or 13 and days the month lacks, such as 29 February outside a leap year.
    if (!ymd.ok()) return std::nullopt;

    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const size_t start = pos;
        // Worth of the first fraction digit in nanoseconds: ".25" adds 2 * 100000000 and 5 *
        // 10000000, making 250000000. After nine digits the scale is 0, so further digits are
        // consumed but add nothing.
        long long scale = 100000000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            f.nanoseconds += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        // A point must be followed by at least one digit.
        if (pos == start) return std::nullopt;
    }

    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!read_digits(text, pos, 2, oh) || !expect(text, pos, ':') || !read_digits(text, pos, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -330.
        f.offset_minutes = (negative ? -1 : 1) * (oh * 60 + om);
    } else {
        // Without an offset the text names no definite instant, so it is refused.
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    return f;
}

std::optional<SystemTime> parse_time_text(std::string_view text) {
    using namespace std::chrono;
    const std::optional<TimeFields> f = parse_time_fields(text);
    if (!f) return std::nullopt;
    const date::year_month_day ymd{date::year{f->year}, date::month{static_cast<unsigned>(f->month)},
                                   date::day{static_cast<unsigned>(f->day)}};
    const SystemTime local = date::sys_days{ymd} + hours{f->hour} + minutes{f->minute} + seconds{f->second} +
                             nanoseconds{f->nanoseconds};
    // An offset east of UTC is ahead of it, hence the subtraction: 10:00 at +02:00 is 08:00 UTC.
    return local - minutes{f->offset_minutes};
}

std::string format_report_time(SystemTime t) {
    using namespace std::chrono;
    const auto day = floor<date::days>(t);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<nanoseconds> hms{t - day};
    char buf[48];
    // Seconds are dropped, not rounded: 12:34:59 shows as 12:34.
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d UTC", static_cast<int>(ymd.year()),
                                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()));
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace tarrow
