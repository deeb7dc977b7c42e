/*
 * Passes each line to memory, the trace and the optional file, and holds back consecutive repeats
 * on stderr only. The repeat check must read the last line before the new one is stored.
 */
#include "platform/services/Log.hpp"

#include <iostream>

namespace zb {

void Log::write(const std::string& line) {
    if (echo_) {
        const bool again = !lines_.empty() && lines_.back() == line;
        if (!again && repeats_ > 0) std::cerr << "  (the line above " << repeats_ << " more times)\n";
        repeats_ = again ? repeats_ + 1 : 0;
        if (!again) std::cerr << line << '\n';
    }
    lines_.push_back(line);
    // On reaching 2000 lines the oldest 1000 go at once, so the shifting is paid once per 1000
    // writes.
    if (lines_.size() >= 2 * kHistory) lines_.erase(lines_.begin(), lines_.begin() + kHistory);
    seen_.insert(line);
    trace_.emit({{"type", "log"}, {"text", line}});
    if (file_.is_open()) file_ << line << std::endl;  // whole lines, even if the game then stops
}

bool Log::setFile(const std::filesystem::path& path) {
    file_.close();
    file_.open(path, std::ios::trunc);
    return file_.is_open();
}

}  // namespace zb
