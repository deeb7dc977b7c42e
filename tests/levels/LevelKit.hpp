/*
 * Builds a world around one level director and lets tests run it and read it. Construction adds
 * the trace sink, the scenes, the optional ad objects and then the director's fields, but runs no
 * frame, so a test can still change things until start() writes the quest and runs the first one.
 * After that, tests move time on with frames() and run(), while record() sorts what the trace
 * reports into two lists. The world owns the objects, so references to them are good only while it
 * lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ads/Allads.hpp"
#include "cameras/AllCutScens.hpp"
#include "cameras/SuccessCamera.hpp"
#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "menus/CLProgress.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/BannerBridge.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "player/Person.hpp"

// What the fixture scene leaves out.
struct LevelOptions {
    bool bridge = true;
    bool facade = true;
};

// A small play scene: the level director with every object its fields name, a banner bridge,
// the ad facade and the cut-scene player. Ad calls and click sounds are collected from the trace.
struct LevelWorld {
    static constexpr float kStep = 1.0f / 60;

    // Declared before director and gm, which are initialised from it in member order; moved below
    // them, it would be used before it is built.
    zb::World w;
    std::vector<std::string> adCalls;  // "interstitial Facebook", "bannerRequest", ...
    std::vector<float> clickVolumes;
    zb::SceneObject& director = w.create("GameManager");
    GameManager& gm = director.add<GameManager>();
    // The figure on foot, set by buildFields(). It is kept apart from gm.Character, which set-up
    // points at the Driver in some levels.
    zb::SceneObject* walker = nullptr;

    explicit LevelWorld(LevelOptions options = {}) {
        // Added before the scene is filled, so events raised while building are recorded too. The
        // sink holds this, so a LevelWorld must stay where it was constructed.
        w.trace().addSink([this](const nlohmann::json& e) { record(e); });
        // Empty stand-ins, so that an exit loads nothing but its name.
        for (const char* scene : {"MainScene", "MainMenu", "Loading", "CrazylevelScene"})
            w.scenes().add(scene, [](zb::World&) {});
        director.add<zb::SoundSource>();
        director.add<CLProgress>();
        // record() picks out click sounds by this clip name; changed here alone, clickVolumes
        // would stay empty.
        gm.click = {"click"};
        if (options.bridge) w.create("AdsObj").add<zb::BannerBridge>();
        if (options.facade) w.create("Allads").add<Allads>();
        buildFields();
    }

    // Writes the level to play, then runs the first frame (the scene start).
    void start(int quest) {
        // Written ahead of the frame because set-up reads it there. It counts from zero: 4 plays
        // level 5.
        w.prefs().setInt(SavedKeys::Quest, quest);
        w.frame(kStep);
    }
    // Runs the frames at any time scale, so a test can let real time pass in a paused game. run()
    // rounds to the nearest frame: 2.5 seconds become 150.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    // Real seconds, at the fixed step.
    void run(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }

    // An unset reference counts as not shown, so false does not tell a hidden object from an unset
    // one.
    bool shown(const GameManager::ObjectRef& o) const { return o && o->shown(); }
    float timeScale() { return w.time().timeScale; }
    // Matches whole strings: asking for interstitial would not count interstitial Facebook.
    int count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    int analytics(const std::string& event) { return count(w.analytics().events(), event); }
    zb::Joystick& joystick() { return *gm.JoyStick->get<zb::Joystick>(); }
    zb::Animator& animator(zb::SceneObject& figure) { return *figure.get<zb::Animator>(); }

private:
    // An ad call that names a network gets it after a space, as in interstitial Facebook; others
    // stand alone, as bannerHide does. Missing keys fall back to an empty string or 0, so
    // unrelated events are passed over without an error.
    void record(const nlohmann::json& e) {
        std::string type = e.value("type", "");
        if (type == "ad") {
            std::string call = e.value("call", "");
            if (e.contains("network")) call += " " + e["network"].get<std::string>();
            adCalls.push_back(call);
        } else if (type == "sound" && e.value("clip", "") == "click") {
            clickVolumes.push_back(e.value("volume", 0.0f));
        }
    }

    zb::SceneObject& make(const std::string& name, bool shown = true, zb::SceneObject* parent = nullptr) {
        zb::SceneObject& o = w.create(name, parent);
        o.setShown(shown);
        return o;
    }
    template <class T>
    zb::Ref<T> element(const std::string& name, zb::SceneObject* parent = nullptr) {
        return make(name, true, parent).add<T>();
    }
    // The Person needs its way back to the director, and animator() relies on the Animator being
    // there.
    zb::SceneObject& figure(const std::string& name) {
        zb::SceneObject& o = make(name);
        o.add<zb::Animator>();
        o.add<Person>().GM = gm;
        return o;
    }
    static std::vector<GameManager::ObjectRef> markers(zb::World& w, const std::string& prefix, int n) {
        std::vector<GameManager::ObjectRef> out;
        for (int i = 0; i < n; ++i) {
            zb::SceneObject& m = w.create(prefix + std::to_string(i));
            // Marker 0 stands at (1, 0, 10) with yaw 15, marker 3 at (4, 0, 40) with yaw 60. No
            // two in a set agree and none is at the origin, so a wrong marker or an unmoved object
            // shows up in a comparison.
            m.transform().setPosition({static_cast<float>(i + 1), 0, 10.0f * (i + 1)});
            m.transform().setAngles({0, 15.0f * (i + 1), 0});
            out.push_back(m);
        }
        return out;
    }

    void buildFields() {
        // Pairs an object's name with the field that receives it, so another plain field takes one
        // more row. Fields that need a component, a parent or a hidden start are made further
        // down.
        const std::pair<const char*, GameManager::ObjectRef GameManager::*> plain[] = {
            {"Bucket", &GameManager::Bucket}, {"book", &GameManager::book},
            {"parkBlink", &GameManager::parkBlink}, {"Bag", &GameManager::Bag},
            {"DialogueBox", &GameManager::DialogueBox}, {"CutScenePannel", &GameManager::CutScenePannel},
            {"tobecontinue", &GameManager::tobecontinue}, {"SprintBtn", &GameManager::SprintBtn},
            {"timeUpImage", &GameManager::timeUpImage}, {"washBtn", &GameManager::washBtn},
            {"youLoose", &GameManager::youLoose}, {"info", &GameManager::info},
            {"pauseImage", &GameManager::pauseImage}, {"winGameImage", &GameManager::winGameImage},
            {"carDamageBackground", &GameManager::carDamageBackground},
            {"timesupBackground", &GameManager::timesupBackground}, {"rateUsPopup", &GameManager::rateUsPopup},
            {"instructionOne", &GameManager::instructionOne}, {"SkipLevel", &GameManager::SkipLevel},
            {"pauseButton", &GameManager::pauseButton}, {"skipLevel2", &GameManager::skipLevel2},
            {"infoBtn", &GameManager::infoBtn}, {"house", &GameManager::house},
            {"houseInside", &GameManager::houseInside}, {"School", &GameManager::School},
            {"InfoInstruction", &GameManager::InfoInstruction},
        };
        // Made shown, so a panel found hidden later was hidden by code that ran after the kit.
        for (auto [name, field] : plain) gm.*field = make(name);
        gm.TutorialPanel = make("TutorialPanel");
        GameManager::ObjectRef* pages[] = {&gm.Tutorialtxt1, &gm.Tutorialtxt2, &gm.Tutorialtxt3, &gm.Tutorialtxt4,
                                           &gm.Tutorialtxt5};
        // The pages hang under TutorialPanel, which must be made first to serve as parent;
        // timeLeft needs timerBackImage in the same way.
        for (int i = 0; i < 5; ++i) *pages[i] = make("Tutorialtxt" + std::to_string(i + 1), true, gm.TutorialPanel.get());
        gm.timerBackImage = make("timerBackImage");
        gm.timeLeft = element<zb::Text>("timeLeft", gm.timerBackImage.get());
        gm.DialogueText = element<zb::Text>("DialogueText");
        gm.instructionText = element<zb::Text>("instructionText");
        gm.InfoText = element<zb::Text>("InfoText");
        gm.vehicleControlsCanvas = element<zb::Canvas>("vehicleControlsCanvas");
        gm.f_image = element<zb::Image>("f_image");
        // Placed on the image's own object, where the fade test looks it up.
        gm.f_image->object().add<zb::PanelOpacity>();

        gm.map = make("map");
        gm.map->add<zb::Minimap>();
        gm.JoyStick = make("JoyStick");
        gm.JoyStick->add<zb::Joystick>();
        gm.MainCamera = make("MainCamera");
        gm.MainCamera->add<VehicleCamera>();
        gm.MainCamera->add<SuccessCamera>().GM = gm;

        walker = &figure("Character");
        gm.Character = *walker;
        gm.Driver = figure("Driver");
        gm.playerCar = {make("Bus")};
        gm.playerCar[0]->add<Person>().GM = gm;
        // Hidden at first, so a level seen after start() was switched on by set-up. Entry i is
        // level i + 1.
        for (int i = 0; i < 12; ++i) gm.levels.push_back(make("Level" + std::to_string(i + 1), false));
        gm.LevelPositions = markers(w, "LevelPosition", 12);
        gm.busPos = markers(w, "busPos", 4);

        auto& cutScenes = make("cutscneObject").add<AllCutScens>();
        cutScenes.GM = gm;
        // Starts hidden, so finding it shown proves that the tutorial was opened.
        cutScenes.tutorialObjects = make("tutorialObjects", false);
        gm.cutscneObject = cutScenes;
    }
};
