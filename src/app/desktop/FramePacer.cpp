#include "app/desktop/FramePacer.hpp"

#include <algorithm>
#include <thread>

namespace zb::desktop {

void FramePacer::setRate(int rate) {
    rate_ = rate > 0 ? rate : 0;
    period_ = rate_ ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_))
                    : Clock::duration{};
    due_ = {};
}

void FramePacer::wait() {
    if (!rate_) return;
    if (Clock::now() < due_) std::this_thread::sleep_until(due_);
    // On time, frames keep to the period's grid; after a late one (or a late wake) the grid moves
    // rather than the next frame coming early to make up.
    const Clock::time_point now = Clock::now();
    due_ = std::max(due_ + period_, now + period_ * 3 / 4);
}

}  // namespace zb::desktop
