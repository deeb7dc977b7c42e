#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/Trace.hpp"
#include "platform/ui/Texture.hpp"

namespace zb {

// One GET, run on a worker; the game polls done() once a frame. Its result arrives on the main
// thread when the world polls the web (step 2 of the frame), so done() only changes there.
class WebRequest {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    int status() const { return status_; }          // HTTP status, 0 when it never got one
    const std::string& body() const { return body_; }
    // Empty on success; the failure as text otherwise, an HTTP error status included ("HTTP 404").
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }
    // A picture request's decoded body (null for a text request or on failure).
    const std::shared_ptr<Texture>& picture() const { return picture_; }

private:
    friend class Web;
    std::string url_, body_, error_;
    int status_ = 0;
    size_t maxBytes_ = 0;
    std::chrono::steady_clock::time_point deadline_;  // the total timeout counts from the asking
    std::optional<PictureCaps> pictureCaps_;  // set: decode the body as a picture on the worker
    std::shared_ptr<Texture> picture_;
    std::atomic<bool> done_{false};
};

// HTTP(S) GETs with libcurl: http and https only, connect and total timeouts, a body-size cap;
// failures come back as text in error(), never as a crash.
class Web {
public:
    static constexpr long kConnectTimeoutSeconds = 10, kTotalTimeoutSeconds = 30, kMaxRedirects = 5;
    static constexpr size_t kMaxBodyBytes = 8u << 20;

    explicit Web(Trace& trace);
    // Aborts what is in flight and waits for the workers, which notice within a moment.
    ~Web();
    std::shared_ptr<WebRequest> get(const std::string& url, size_t maxBytes = kMaxBodyBytes);
    // A GET whose body is decoded as a picture off the main thread, refused unread beyond the
    // caps; one that is not a picture fails with the reason in error().
    std::shared_ptr<WebRequest> getPicture(const std::string& url, size_t maxBytes, const PictureCaps& caps);
    // Shorter timeouts make slow servers testable; they apply to requests started afterwards.
    // The total counts from the moment a request is asked for, its time in the queue included.
    void setTimeouts(long connectSeconds, long totalSeconds);
    // Hands finished requests to the main thread: they become done() and are traced. A request
    // still queued at its deadline fails here.
    void poll();
    // The schemes a redirect may lead to: never from https down to http.
    static const char* redirectSchemesFor(const std::string& url);
    // Headless runs have no wall clock to wait on: there each poll first waits until every
    // request in flight has ended, so that a scripted run is the same every time.
    void setWaitAtPoll(bool wait);

private:
    std::shared_ptr<WebRequest> start(std::shared_ptr<WebRequest> request, const std::string& url, size_t maxBytes);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zb
