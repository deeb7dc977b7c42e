#pragma once
#include <functional>
#include <string>

#include "platform/services/Trace.hpp"

namespace zb {

// The host's services: open a link, quit, capture the screen.
class System {
public:
    using LinkOpener = std::function<void(const std::string& url)>;
    using ScreenCapturer = std::function<bool(const std::string& path)>;

    explicit System(Trace& trace) : trace_(trace) {}
    // Headless runs only trace links; the desktop opens them with the desktop's handler.
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    void setScreenCapturer(ScreenCapturer capturer) { capturer_ = std::move(capturer); }

    void openUrl(const std::string& url);
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Writes the last drawn frame as PNG; false when there is no frame (headless) or it failed.
    bool captureScreen(const std::string& path);

private:
    Trace& trace_;
    LinkOpener opener_;
    ScreenCapturer capturer_;
    bool quitRequested_ = false;
};

}  // namespace zb
