#pragma once
#include <string>
#include <vector>

#include "platform/services/Trace.hpp"

namespace zb {

// Named events for the analytics service; kept in memory and traced.
class Analytics {
public:
    explicit Analytics(Trace& trace) : trace_(trace) {}
    void send(const std::string& event) {
        events_.push_back(event);
        trace_.emit({{"type", "analytics"}, {"event", event}});
    }
    const std::vector<std::string>& events() const { return events_; }

private:
    Trace& trace_;
    std::vector<std::string> events_;
};

}  // namespace zb
