/*
 * Drives the Web client over real HTTP against servers that each test starts on 127.0.0.1. A call
 * to get() hands back a shared request; the test then steps World::frame or Web::poll until done()
 * turns true, and reads status, body and error from it. The fixture also gathers the "http" trace
 * events, so that a result can be compared with what was traced. Tests about aborting and timeouts
 * build a bare Web with its own Trace, and a server that withholds its answer.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ClosedPort.hpp"
#include "platform/core/World.hpp"

using namespace zb;

namespace {

// A local server on a free port of 127.0.0.1, run on its own thread for one test.
struct LocalServer {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    LocalServer() {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // A 302 with no Location header, so there is no target to follow.
        server.Get("/nowhere", [](const httplib::Request&, httplib::Response& res) { res.status = 302; });
        server.Get("/toFile", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        // One byte over the limit, sent with a Content-Length, so the size is announced before the
        // body arrives.
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Web::kMaxBodyBytes + 1, 'x'), "application/octet-stream");
        });
        // A chunked answer announces no total length, so here the excess shows only in the bytes
        // as they come in.
        server.Get("/bigChunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider runs after this handler has returned, so the count lives in a
            // shared_ptr that the lambda holds; a captured reference to a local would dangle.
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider("application/octet-stream", [sent](size_t, httplib::DataSink& sink) {
                // Chunks of 65536 bytes go out until the total is above the limit, so the body
                // ends 1 to 65536 bytes over it.
                if (*sent > Web::kMaxBodyBytes) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'x');
                *sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Bound before the thread starts, so the port is known and url() is usable as soon as the
        // constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LocalServer() {
        // stop() makes listen_after_bind() return; without it join() would not come back.
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

struct WebFixture : ::testing::Test {
    World w;
    std::vector<nlohmann::json> httpTrace;
    WebFixture() {
        w.trace().addSink([this](const nlohmann::json& e) {
            if (e["type"] == "http") httpTrace.push_back(e);
        });
    }
    // Frames until the request is done, as the game's polling sequence would; at most ~20 s.
    void runUntilDone(const WebRequest& r) {
        for (int i = 0; i < 4000 && !r.done(); ++i) {
            // The sleep gives the transfer real time to progress; the frame then lets the World
            // hand over what has finished.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            w.frame(1 / 60.f);
        }
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(r.done()) << r.url();
    }
};

TEST_F(WebFixture, ResultsAreHandedOverByTheFrameAndTraced) {
    LocalServer server;
    const struct {
        std::string path;
        int status;
        std::string body, error;
    } cases[] = {
        {"/ok", 200, "hello", ""},
        {"/moved", 200, "hello", ""},
        {"/missing", 404, "not here", "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = w.web().get(server.url(c.path));
        EXPECT_FALSE(r->done());  // never before the main thread has polled
        runUntilDone(*r);
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->body(), c.body);
        EXPECT_EQ(r->error(), c.error);
        // back() on an empty vector is undefined, so the test stops here if nothing was traced.
        ASSERT_FALSE(httpTrace.empty());
        // The trace carries the URL asked for, not the one reached: "/moved" ends with the 200 of
        // "/ok" but is traced as "/moved".
        EXPECT_EQ(httpTrace.back()["url"], server.url(c.path));
        EXPECT_EQ(httpTrace.back()["status"], c.status);
    }
}

TEST_F(WebFixture, FailuresComeBackAsText) {
    LocalServer server;
    int closedPort = closedLocalPort();
    // errorHas is a part of the expected message; "onnect" matches both "Connect" and "connect".
    const struct {
        std::string url, errorHas;
    } cases[] = {
        {"file:///etc/passwd", "unsupported URL scheme \"file\""},
        {"ftp://127.0.0.1/x", "unsupported URL scheme \"ftp\""},
        {"no scheme at all", "unsupported URL scheme"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "onnect"},
        {server.url("/toFile"), "file"},
        {server.url("/big"), "response too large"},
        {server.url("/bigChunked"), "response too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = w.web().get(c.url);
        runUntilDone(*r);
        EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
        // A failed request keeps no partial body, even for the two oversized answers, where the
        // server did send data.
        EXPECT_TRUE(r->body().empty());
    }
}

// A local server whose "/slow" answers only once the test lets it go (or after `hold`); it is let
// go, stopped and joined when the test's scope ends.
struct HeldServer {
    explicit HeldServer(std::chrono::seconds hold) {
        server.Get("/slow", [this, hold](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m);
            // The predicate is tested before waiting and at each wake-up, so an earlier release or
            // a spurious wake-up is handled.
            cv.wait_for(lock, hold, [&] { return release; });
            res.set_content("late", "text/plain");
        });
    }
    ~HeldServer() {
        {
            // Set under the mutex, so the change cannot fall between a handler's test of the flag
            // and its wait, where the notify would be missed.
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        // The release has to come first: a handler still waiting would hold up the join for as
        // long as `hold`.
        server.stop();
        // The thread is not joinable if start() was never called.
        if (thread.joinable()) thread.join();
    }
    // Call after adding any other routes.
    std::string start() {
        int port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        return "http://127.0.0.1:" + std::to_string(port);
    }

    httplib::Server server;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::thread thread;
};

TEST(Web, DestroyingItWithRequestsInFlightAbortsThem) {
    HeldServer held(std::chrono::seconds(20));
    const std::string base = held.start();
    Trace trace;
    Web web(trace);
    auto r = web.get(base + "/slow");
    // Lets the transfer reach "/slow" first. Locals are then destroyed in reverse order (r, web,
    // trace, base, held), so Web's destructor runs while the handler is still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // web goes out of scope before the server, with the transfer waiting on it
}

// A request queued behind slow ones ends within its own timeout, not after theirs.
TEST(Web, AQueuedRequestEndsWithinItsTimeout) {
    HeldServer held(std::chrono::seconds(10));
    held.server.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
    const std::string base = held.start();
    Trace trace;
    Web web(trace);
    web.setTimeouts(1, 1);
    std::vector<std::shared_ptr<WebRequest>> slow;
    for (int i = 0; i < 8; ++i) slow.push_back(web.get(base + "/slow"));
    auto fast = web.get(base + "/fast");
    const auto start = std::chrono::steady_clock::now();
    // The 5 s cap turns a request that never finishes into a failed ASSERT below instead of an
    // endless loop.
    while (!fast->done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        web.poll();
    }
    ASSERT_TRUE(fast->done());
    // 2.5 s leaves slack over the timeout of 1 but is far below the 10 s for which "/slow" is
    // held.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(fast->error().empty());  // every worker was still busy when its time ran out
}

TEST_F(WebFixture, ARedirectWithoutALocationIsAnError) {
    LocalServer server;
    auto r = w.web().get(server.url("/nowhere"));
    runUntilDone(*r);
    EXPECT_EQ(r->status(), 302);
    EXPECT_EQ(r->error(), "HTTP 302: a redirect without a Location");
}

// The scheme is matched without regard to case, and the result is the list of schemes a redirect
// may lead to: https stays on https, while http may also move up to https.
TEST(Web, AnHttpsRequestIsNeverRedirectedToHttp) {
    EXPECT_STREQ(Web::redirectSchemesFor("https://example.org/feed"), "https");
    EXPECT_STREQ(Web::redirectSchemesFor("HTTPS://example.org/feed"), "https");
    EXPECT_STREQ(Web::redirectSchemesFor("http://example.org/feed"), "http,https");
}

}  // namespace
