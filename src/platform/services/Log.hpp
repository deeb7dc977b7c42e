#pragma once
#include <string>
#include <vector>

#include "platform/services/Trace.hpp"

namespace zb {

// The game's plain diagnostic lines. Every line is kept in memory (tests and `expect log` read
// it), goes to the trace, and to stderr when echo is on.
class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}

    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    void setEcho(bool echo) { echo_ = echo; }

private:
    Trace& trace_;
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace zb
