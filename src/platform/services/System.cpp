#include "platform/services/System.hpp"

namespace zb {

void System::openUrl(const std::string& url) {
    trace_.emit({{"type", "url"}, {"url", url}});
    opened_.push_back(url);
    if (opener_) opener_(url);
}

void System::quit() {
    trace_.emit({{"type", "quit"}});
    quitRequested_ = true;
}

bool System::captureScreen(const std::string& path) {
    bool written = capturer_ && capturer_(path);
    trace_.emit({{"type", "screenshot"}, {"file", path}, {"written", written}});
    return written;
}

}  // namespace zb
