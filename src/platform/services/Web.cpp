/*
 * Fetches http and https URLs on up to four worker threads and delivers the outcomes on the thread
 * that calls poll. A request is queued by start, taken by a worker, run through libcurl and parked
 * as a Result; poll then copies the Result into the request, so its outcome changes only there.
 * The queue, the finished list, the in-flight count and the timeouts share one mutex. The deadline
 * is set at the start, so waiting in the queue uses up the request's total time.
 */
#include "platform/services/Web.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zb {

namespace {

constexpr int kWorkers = 4;

// Keeps a worker's outcome apart from the WebRequest, which the caller may be reading meanwhile.
struct Result {
    std::shared_ptr<WebRequest> request;
    int status = 0;
    std::string body, error;
    std::shared_ptr<Texture> picture;
};

struct Timeouts {
    long connect = Web::kConnectTimeoutSeconds, total = Web::kTotalTimeoutSeconds;
};

std::string schemeOf(const std::string& url) {
    size_t colon = url.find("://");
    std::string scheme = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

struct Transfer {
    const std::atomic<bool>& abort;
    size_t maxBytes;
    std::string body;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    // A body of exactly maxBytes still fits. Counting here also covers replies that announce no
    // length, which the file size option cannot turn down in advance.
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t.body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort the transfer, which lets the destructor end running
    // downloads without waiting for their timeouts.
    return static_cast<Transfer*>(user)->abort.load() ? 1 : 0;
}

using Clock = std::chrono::steady_clock;

constexpr const char* kQueueTimeout = "timed out waiting for a free connection";

void perform(const std::string& url, size_t maxBytes, long connectMs, long totalMs, const std::atomic<bool>& abort,
             Result& r) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a web request";
        return;
    }
    Transfer t{abort, maxBytes, {}};
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that began on https may not be redirected down to http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, Web::redirectSchemesFor(url));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, Web::kMaxRedirects);
    // Connecting may not outlast the time left: with a 10 second connect limit and 3000 ms left,
    // it gets 3000 ms.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs, totalMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    // Keeps libcurl from using signals for timeouts, which does not work with transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    r.status = static_cast<int>(status);
    // Checked first, because a body refused by onBody otherwise appears as a plain write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) r.error = "response too large";
    else if (code != CURLE_OK) r.error = message[0] ? message : curl_easy_strerror(code);
    else if (status >= 400) r.error = "HTTP " + std::to_string(status);
    // Redirects with a Location were followed; one left over had none to follow.
    else if (status >= 300) r.error = "HTTP " + std::to_string(status) + ": a redirect without a Location";
    // An error status keeps the server's reply; a broken transfer keeps nothing.
    if (code == CURLE_OK) r.body = std::move(t.body);
}

}  // namespace

struct Web::Impl {
    explicit Impl(Trace& t) : trace(t) {}
    Trace& trace;
    std::mutex mutex;
    std::condition_variable wake, ended;
    std::deque<std::shared_ptr<WebRequest>> queue;
    std::vector<Result> finished;
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};
    Timeouts timeouts;  // guarded by mutex
    int inFlight = 0;   // guarded by mutex
    bool waitAtPoll = false;

    // The result is stored and the count lowered under one lock, so a poll that waits for the
    // count to reach zero finds every result in place.
    void finish(Result r) {
        {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(r));
            --inFlight;
        }
        ended.notify_all();
    }

    // Called with the lock held: queued requests whose deadline has passed fail now.
    void expireQueued() {
        const auto now = Clock::now();
        // Requests still in time keep their order at the front. The late ones become results
        // without a worker and leave the in-flight count here, as they never pass through finish.
        auto late = std::stable_partition(queue.begin(), queue.end(), [&](const auto& q) { return q->deadline_ > now; });
        for (auto it = late; it != queue.end(); ++it, --inFlight) finished.push_back({*it, 0, {}, kQueueTimeout, nullptr});
        queue.erase(late, queue.end());
    }

    void work() {
        for (;;) {
            std::shared_ptr<WebRequest> request;
            Timeouts limits;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                // Stopping wins over a non-empty queue, so requests still waiting are dropped
                // without a result.
                if (stopping) return;
                request = std::move(queue.front());
                queue.pop_front();
                limits = timeouts;
            }
            Result r;
            r.request = request;
            // Time spent queued is already gone: with a total of 10 seconds and 4 spent waiting,
            // the transfer gets about 6000 ms.
            const long left = std::chrono::duration_cast<std::chrono::milliseconds>(request->deadline_ - Clock::now()).count();
            if (left > 0) perform(request->url_, request->maxBytes_, limits.connect * 1000, left, stopping, r);
            else r.error = kQueueTimeout;
            if (request->pictureCaps_) {
                // Decoding runs on the worker, so poll only moves the finished picture. The raw
                // bytes are dropped even when the download or decoding failed.
                if (r.error.empty()) r.picture = Texture::decode(r.body, *request->pictureCaps_, r.error);
                r.body.clear();
            }
            finish(std::move(r));
        }
    }
};

Web::Web(Trace& trace) : impl_(std::make_unique<Impl>(trace)) {
    static std::once_flag curlReady;
    // libcurl's global setup is done once per process, before a worker can create a handle.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Web::~Web() {
    {
        std::lock_guard lock(impl_->mutex);
        // The flag is atomic, yet it is set under the lock: otherwise a worker could test it, miss
        // the change and fall asleep after the notification, and join would wait forever.
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    for (auto& w : impl_->workers) w.join();
}

std::shared_ptr<WebRequest> Web::getPicture(const std::string& url, size_t maxBytes, const PictureCaps& caps) {
    auto request = std::make_shared<WebRequest>();
    request->pictureCaps_ = caps;
    return start(std::move(request), url, maxBytes);
}

std::shared_ptr<WebRequest> Web::get(const std::string& url, size_t maxBytes) {
    return start(std::make_shared<WebRequest>(), url, maxBytes);
}

void Web::setWaitAtPoll(bool wait) { impl_->waitAtPoll = wait; }

void Web::setTimeouts(long connectSeconds, long totalSeconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->timeouts = {connectSeconds, totalSeconds};
}

std::shared_ptr<WebRequest> Web::start(std::shared_ptr<WebRequest> request, const std::string& url, size_t maxBytes) {
    request->url_ = url;
    request->maxBytes_ = maxBytes;
    {
        std::lock_guard lock(impl_->mutex);
        // Counted before the scheme check, because finish lowers the count for refused requests
        // too. A refusal thus reaches the caller through poll like any other result.
        ++impl_->inFlight;
        request->deadline_ = Clock::now() + std::chrono::seconds(impl_->timeouts.total);
    }
    std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        Result refused;
        refused.request = request;
        refused.error = "unsupported URL scheme \"" + scheme + "\": only http and https are allowed";
        impl_->finish(std::move(refused));
        return request;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queue.push_back(request);
        // Each request adds a thread until there are four. The threads hold a plain pointer to
        // Impl, which stays valid because the destructor joins them before Impl goes.
        if (impl_->workers.size() < static_cast<size_t>(kWorkers))
            impl_->workers.emplace_back([impl = impl_.get()] { impl->work(); });
    }
    impl_->wake.notify_one();
    return request;
}

void Web::poll() {
    std::vector<Result> finished;
    {
        std::unique_lock lock(impl_->mutex);
        if (impl_->waitAtPoll) impl_->ended.wait(lock, [this] { return impl_->inFlight == 0; });
        impl_->expireQueued();
        // Taking the list out lets the trace sinks run without the lock, so workers can keep
        // finishing and a sink can start another request without a deadlock.
        finished.swap(impl_->finished);
    }
    for (Result& r : finished) {
        WebRequest& q = *r.request;
        q.status_ = r.status;
        q.body_ = std::move(r.body);
        q.error_ = std::move(r.error);
        q.picture_ = std::move(r.picture);
        // Stored last, with release order, so that a thread that sees it set through an acquire
        // load also sees the fields written above.
        q.done_.store(true, std::memory_order_release);
        impl_->trace.emit({{"type", "http"}, {"url", q.url_}, {"status", q.status_}});
    }
}

const char* Web::redirectSchemesFor(const std::string& url) {
    return schemeOf(url) == "https" ? "https" : "http,https";
}

}  // namespace zb
