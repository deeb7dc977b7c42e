#pragma once
#include <functional>
#include <string>
#include <vector>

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

    static constexpr size_t kMaxLinkBytes = 2048;
    // Why a link may not be opened, empty when it may: longer than kMaxLinkBytes; a space, a
    // control character or a byte beyond ASCII; a web link without a host; a mail link with a
    // field other than to, cc, bcc, subject and body. Other schemes are the handler's to judge.
    static std::string linkProblem(const std::string& url);
    // A link with a problem is traced as refused and never reaches the handler.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Where captures named without a folder go; empty: the working directory.
    void setCaptureDirectory(std::string directory) { captureDirectory_ = std::move(directory); }
    std::string capturePath(const std::string& name) const;
    // Writes the last drawn frame as PNG at capturePath(path), making its folder; false when there
    // is no frame (headless) or it failed.
    bool captureScreen(const std::string& path);

private:
    Trace& trace_;
    LinkOpener opener_;
    ScreenCapturer capturer_;
    std::string captureDirectory_;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
};

}  // namespace zb
