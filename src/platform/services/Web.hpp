#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/services/Trace.hpp"

namespace zb {

// One GET, run on a worker; the game polls done() once a frame.
class WebRequest {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    int status() const { return status_; }          // HTTP status, 0 when it never got one
    const std::string& body() const { return body_; }
    const std::string& error() const { return error_; }  // empty on success
    const std::string& url() const { return url_; }

private:
    friend class Web;
    std::string url_, body_, error_;
    int status_ = 0;
    std::atomic<bool> done_{false};
};

// HTTP(S) GETs with libcurl: http and https only, connect and total timeouts, a body-size cap;
// failures come back as text in error(), never as a crash.
class Web {
public:
    explicit Web(Trace& trace);
    ~Web();
    std::shared_ptr<WebRequest> get(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zb
