/*
 * Owns coroutine frames and builds the waits that suspend them. Deadlines and frame numbers are
 * read from the current world's clock when the wait is made, not when it is awaited.
 */
#include "platform/core/Coroutine.hpp"

#include "platform/core/World.hpp"

namespace zb {

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        // The frame held until now has no other owner, so overwriting the handle would leak it.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

WaitAwaiter seconds(double gameSeconds) {
    return {Wait{Wait::Kind::GameTime, World::current().time().time + gameSeconds, 0, {}}};
}

WaitAwaiter realSeconds(double s) {
    return {Wait{Wait::Kind::RealTime, World::current().time().realTime + s, 0, {}}};
}

WaitAwaiter nextFrame() {
    return {Wait{Wait::Kind::Frame, 0, World::current().time().frameCount, {}}};
}

WaitAwaiter until(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Condition, 0, 0, std::move(condition)}};
}

}  // namespace zb
