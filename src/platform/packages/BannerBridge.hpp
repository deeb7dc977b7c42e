#pragma once
#include "platform/core/Behaviour.hpp"

namespace zb {

// The play scene's banner bridge: a 300 × 250 rectangle banner with its top-left corner at
// (0, 45), through the ad mediation's simulated network.
class BannerBridge : public Behaviour {
public:
    static constexpr float kX = 0, kY = 45, kWidth = 300, kHeight = 250;

    // Discards any banner held, then creates and loads a new one; it shows once loaded.
    void requestBanner();
    void hideBanner();
    bool bannerShown() const;
};

}  // namespace zb
