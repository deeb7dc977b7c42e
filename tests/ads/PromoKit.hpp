#pragma once
// A world with two small scenes that each bring the cross-promotion loader and one tile of
// each shape, on a feed served by the local feed server.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "FeedServer.hpp"
#include "ads/CrossPromo.hpp"
#include "ads/CrossPromotionAd.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiKit.hpp"
#include "scenes/PromoTiles.hpp"

struct PromoKit {
    zb::World w;

    explicit PromoKit(const std::string& feedUrl) {
        w.settings().set("feed-url", feedUrl);
        for (const char* name : {"PromoA", "PromoB"})
            w.scenes().add(name, [](zb::World& world) {
                promotiles::loader(world);
                zb::SceneObject& canvas = zb::uikit::canvas(world, "Canvas");
                promotiles::tile(canvas, "banner", {400, 600, 480, 80}, AdType::Banner);
                promotiles::tile(canvas, "interstitial", {20, 260, 350, 197}, AdType::Intersitital);
                promotiles::tile(canvas, "native", {910, 210, 300, 300}, AdType::Native);
            });
    }

    // Loads a scene as a game's button would (at the end of a frame) and runs its first frame.
    void load(const std::string& scene) {
        w.scenes().load(scene);
        w.frame(1 / 60.f);
        w.frame(1 / 60.f);
    }
    // Frames, a few milliseconds apart so that the web workers get on, until `done` holds.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            w.frame(1 / 60.f);
        }
        return true;
    }
    bool logged(const std::string& line) {
        for (const auto& l : w.log().lines())
            if (l == line) return true;
        return false;
    }
    // The log lines that start with `prefix`.
    std::vector<std::string> linesStarting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : w.log().lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    CrossPromotionAd& tile(const std::string& name) { return *w.find("Canvas/" + name)->get<CrossPromotionAd>(); }
    zb::RawImage& icon(const std::string& name) { return *w.find("Canvas/" + name)->get<zb::RawImage>(); }
    bool shows(const std::string& name) {
        const zb::RawImage& r = icon(name);
        return r.texture && r.color.a == 1 && r.takesTaps;
    }
    bool transparentAndInert(const std::string& name) {
        const zb::RawImage& r = icon(name);
        return !r.texture && r.color.a == 0 && !r.takesTaps && !w.find("Canvas/" + name)->get<zb::Button>()->interactable;
    }
};
