#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/Trace.hpp"

namespace zb {

// The game's plain diagnostic lines. Every line is kept in memory (tests and `expect log` read
// it), goes to the trace, to the log file when one is open, and to stderr when echo is on.
class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}

    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    void setEcho(bool echo) { echo_ = echo; }
    // Starts the file afresh, so it holds the lines of this run only; false when it cannot be written.
    bool setFile(const std::filesystem::path& path);

private:
    Trace& trace_;
    std::vector<std::string> lines_;
    bool echo_ = false;
    std::ofstream file_;
};

}  // namespace zb
