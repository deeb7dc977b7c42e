#include "platform/services/Log.hpp"

#include <algorithm>
#include <iostream>

namespace zb {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    trace_.emit({{"type", "log"}, {"text", line}});
    if (file_.is_open()) file_ << line << std::endl;  // whole lines, even if the game then stops
    if (echo_) std::cerr << line << '\n';
}

bool Log::setFile(const std::filesystem::path& path) {
    file_.close();
    file_.open(path, std::ios::trunc);
    return file_.is_open();
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace zb
