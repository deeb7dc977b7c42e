#pragma once
#include <chrono>

namespace zb::desktop {

// Keeps frames at most `rate` a second by sleeping until each one is due, so a window whose
// display offers no vsync does not spin a core. A frame that comes late is not made up for:
// the next one is due a full period after it. A rate of 0 leaves frames unpaced.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit FramePacer(int rate = 0) { setRate(rate); }
    void setRate(int rate);
    int rate() const { return rate_; }
    // Sleeps until the next frame is due.
    void wait();

private:
    int rate_ = 0;
    Clock::duration period_{};
    Clock::time_point due_{};
};

}  // namespace zb::desktop
