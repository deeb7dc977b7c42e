#include "platform/services/Log.hpp"

#include <algorithm>
#include <iostream>

namespace zb {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    trace_.emit({{"type", "log"}, {"text", line}});
    if (echo_) std::cerr << line << '\n';
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace zb
