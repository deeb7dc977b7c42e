#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreKit.hpp"
#include "menus/LoadingCanvasMenu.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

// The real "MainMenu" scene, with empty stand-ins for the scenes it leads to when this build
// has none; trace lines are recorded by type.
struct MenuWorld : ::testing::Test {
    zb::World w;
    std::vector<nlohmann::json> traced;

    MenuWorld() {
        for (const char* scene : {"CrazylevelScene", "inappurchase", "MainScene", "Loading"})
            if (!w.scenes().has(scene)) w.scenes().add(scene, [](zb::World& world) { world.create("stand-in"); });
        w.trace().addSink([this](const nlohmann::json& e) { traced.push_back(e); });
    }
    void open() {
        ASSERT_TRUE(w.scenes().loadNow("MainMenu"));
        w.frame(kStep);
    }
    // The menu as a returning player sees it: past the gate and the loading bar.
    void openPastLoading() {
        w.prefs().setInt("PrivacyPolicy", 1);
        open();
        runFrames(w, LoadingCanvasMenu::kSteps + 1);
    }
    zb::SceneObject& at(const std::string& path) {
        zb::SceneObject* o = w.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).shownInHierarchy(); }
    bool tap(const std::string& path) { return w.ui().tapObject(at(path)); }
    std::string text(const std::string& path) { return at(path).get<zb::Text>()->text; }
    bool interactable(const std::string& path) { return at(path).get<zb::Button>()->interactable; }
    std::vector<std::string> tracedOf(const std::string& type, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : traced)
            if (e.value("type", "") == type) out.push_back(e.value(field, ""));
        return out;
    }
    bool sent(const std::string& event) {
        const auto& all = w.analytics().events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }
    int sounds() const {
        int n = 0;
        for (const auto& e : traced) n += e.value("type", "") == "sound";
        return n;
    }
};
