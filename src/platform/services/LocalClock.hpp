#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace zb {

// A local calendar date and time, to the second.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime fromLocal(std::time_t t);
    std::time_t toLocal() const;
    DateTime addSeconds(long long s) const { return fromLocal(toLocal() + s); }
    bool operator==(const DateTime&) const = default;
    // "YYYY-MM-DDTHH:MM:SS"; parse returns false on anything else.
    std::string format() const;
    static bool parse(const std::string& text, DateTime& out);
};

// The device's local date and time. A headless run may set it; it then advances with the
// world's real clock, so runs are repeatable.
class LocalClock {
public:
    explicit LocalClock(std::function<double()> realSeconds) : realSeconds_(std::move(realSeconds)) {}
    DateTime now() const;
    void set(DateTime at);
    void advance(long long seconds) { offset_ += seconds; }

private:
    std::function<double()> realSeconds_;
    bool fixed_ = false;
    std::time_t base_ = 0;
    double baseReal_ = 0;
    long long offset_ = 0;
};

}  // namespace zb
