/*
 * Converts between calendar fields and time_t through the C library's local time zone, and tells
 * the current time. Once set, the clock runs from the set moment plus the real seconds passed
 * since; until then it follows the system clock, and the offset from advance applies to both.
 */
#include "platform/services/LocalClock.hpp"

#include <cstdio>

namespace zb {

DateTime DateTime::fromLocal(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::time_t DateTime::toLocal() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string DateTime::format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool DateTime::parse(const std::string& text, DateTime& out) {
    DateTime d;
    int used = 0;
    // The %n count is stored only after all six fields matched, so comparing it with the length
    // rejects trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &used) != 6 || used != static_cast<int>(text.size()))
        return false;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59 ||
        d.hour < 0 || d.minute < 0 || d.second < 0)
        return false;
    // mktime turns 31 April into 1 May, so the day comes back as 1 and differs.
    if (fromLocal(d.toLocal()).day != d.day) return false;  // 31 April and the like
    out = d;
    return true;
}

DateTime LocalClock::now() const {
    std::time_t t = fixed_ ? base_ + static_cast<std::time_t>(realSeconds_() - baseReal_) : std::time(nullptr);
    return DateTime::fromLocal(t + offset_);
}

void LocalClock::set(DateTime at) {
    fixed_ = true;
    base_ = at.toLocal();
    baseReal_ = realSeconds_();
    offset_ = 0;
}

}  // namespace zb
