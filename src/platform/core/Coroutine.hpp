#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace zb {

// What a suspended sequence waits for. Game time stands still at time scale 0.
struct Wait {
    enum class Kind { None, GameTime, RealTime, Frame, Condition };
    Kind kind = Kind::None;
    double until = 0;          // GameTime / RealTime deadline
    uint64_t afterFrame = 0;   // Frame: resumes in a later frame than this
    std::function<bool()> condition;
};

// A timed step sequence: a C++20 coroutine that starts eagerly (its first step runs inside the
// call that creates it) and is resumed once a frame by the world when its wait is over.
class Coroutine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

// Lets a caller tell when a started sequence has ended.
struct SequenceState {
    bool done = false;
};
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done; }

private:
    std::shared_ptr<SequenceState> state_;
};

// The waits a sequence can `co_await`.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
WaitAwaiter seconds(double gameSeconds);
WaitAwaiter realSeconds(double seconds);
WaitAwaiter nextFrame();
WaitAwaiter until(std::function<bool()> condition);
inline WaitAwaiter untilDone(SequenceHandle h) { return until([h] { return h.done(); }); }
// Anything with `bool done() const` (a background scene load, a web request). A null one (a
// load refused for an unknown scene) counts as done, so the sequence goes on.
template <class Operation>
WaitAwaiter untilDone(std::shared_ptr<Operation> op) {
    return until([op] { return !op || op->done(); });
}

}  // namespace zb
