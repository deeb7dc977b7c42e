/*
 * Requests a rectangle banner with ads filling and with none available, and checks that it shows
 * only after its load time, at the expected place and size, and goes away on a new request or a
 * hide.
 */
#include <gtest/gtest.h>

#include "core/CoreKit.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/packages/BannerBridge.hpp"

namespace {

TEST(AlladsBannerBridge, RectangleShowsOnceLoadedAndHides) {
    for (const char* mode : {"fill", "none"}) {
        SCOPED_TRACE(mode);
        zb::World w;
        w.settings().set("ads", mode);
        auto& bridge = w.create("AdsObj").add<zb::BannerBridge>();
        bridge.requestBanner();
        EXPECT_FALSE(bridge.bannerShown()) << "not loaded yet";
        runFrames(w, static_cast<int>(zb::AdMediation::kPlaySeconds * 60) + 2);
        bool filled = std::string(mode) == "fill";
        EXPECT_EQ(bridge.bannerShown(), filled);
        if (filled) {
            auto rect = zb::AdMediation::of(w).rectangleBanner();
            EXPECT_EQ(rect->topLeft, zb::Vec2(0, 45));
            EXPECT_EQ(rect->size, zb::Vec2(300, 250));
            bridge.requestBanner();  // a new request discards the banner held
            EXPECT_FALSE(bridge.bannerShown());
        }
        // In the "fill" case this hides while the second request is still pending, and half a
        // second of frames later no banner has appeared.
        bridge.hideBanner();
        runFrames(w, 30);
        EXPECT_FALSE(bridge.bannerShown());
    }
}

}  // namespace
