/*
 * Forwards rectangle banner calls to the world's ad mediation: a request creates the mediation if
 * needed, while hiding or asking only looks for one and otherwise does nothing or answers false.
 */
#include "platform/packages/BannerBridge.hpp"

#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"

namespace zb {

void BannerBridge::requestBanner() { AdMediation::of(world()).loadRectangleBanner({kX, kY}, {kWidth, kHeight}); }

void BannerBridge::hideBanner() {
    if (AdMediation* mediation = AdMediation::find(world())) mediation->hideRectangleBanner();
}

bool BannerBridge::bannerShown() const {
    const AdMediation* mediation = AdMediation::find(world());
    return mediation && mediation->rectangleBanner().has_value();
}

}  // namespace zb
