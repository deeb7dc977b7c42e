#pragma once
#include "platform/core/Behaviour.hpp"

namespace zb {

// The play scene's banner bridge: a 300 × 250 rectangle banner with its top-left corner at
// (0, 45), through the ad mediation's simulated network.
class BannerBridge : public Behaviour {
public:
    // Discards any banner held, then creates and loads a new one; it shows once loaded.
    void requestBanner();
    void hideBanner();
    bool bannerShown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace zb
