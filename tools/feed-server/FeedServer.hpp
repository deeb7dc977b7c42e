#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace feedserver {

// A cross-promotion feed on 127.0.0.1 for tests and local play: the feed of three games (this
// app and two others), their pictures, and on demand every way a feed server can go wrong.
//
//   /feed                       the feed; ?pictures=FAULT points every picture at /fault/FAULT,
//                               ?games=self lists only this app
//   /pictures/GAME/SHAPE.png    a game's picture: SHAPE is banner, interstitial or native
//   /fault/FAULT                one of faults()
class FeedServer {
public:
    struct Fault {
        const char* name;
        const char* what;
    };
    static const std::vector<Fault>& faults();

    // Listens on `port` (0: a free one) and serves from threads of its own until destroyed.
    explicit FeedServer(int port = 0);
    ~FeedServer();
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // How many requests for this path (without its query) have arrived.
    int requests(const std::string& path) const;
    // The links the feed names, in feed order.
    static std::vector<std::string> gameLinks();

private:
    void routes();
    void count(const std::string& path);
    const std::string& hugePicture();

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, int> requests_;
    std::string hugePicture_;  // made on first request, under mutex_
};

}  // namespace feedserver
