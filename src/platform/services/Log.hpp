#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/services/Trace.hpp"

namespace zb {

// The game's plain diagnostic lines. Every line goes to the trace, to the log file when one is
// open, and to stderr when echo is on; there a line repeated frame after frame shows once, with
// its count when another line follows. In memory the log keeps the latest lines in order
// (kHistory to twice as many), and each different line once, so that a line written every frame
// does not pile up while `contains` still knows every line ever written.
class Log {
public:
    static constexpr size_t kHistory = 1000;
    explicit Log(Trace& trace) : trace_(trace) {}

    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const { return seen_.count(line) > 0; }
    void setEcho(bool echo) { echo_ = echo; }
    // Starts the file afresh, so it holds the lines of this run only; false when it cannot be written.
    bool setFile(const std::filesystem::path& path);

private:
    Trace& trace_;
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
    bool echo_ = false;
    std::ofstream file_;
    size_t repeats_ = 0;  // echoes held back of the last line
};

}  // namespace zb
