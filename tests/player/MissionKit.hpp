#pragma once
#include <string>
#include <vector>

#include "../levels/LevelKit.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Image.hpp"

// A level root with its goal chain and kid group, on the small play scene, with the level
// director stopped so that the flags Person raises stay up to be read (and cleared) by the test.
struct MissionWorld {
    LevelWorld lw;
    GameManager& gm = lw.gm;
    zb::World& w = lw.w;
    zb::SceneObject* goals = nullptr;
    zb::SceneObject* kids = nullptr;
    Person& walker = *lw.walker->get<Person>();
    Person& bus = *lw.gm.playerCar[0]->get<Person>();

    explicit MissionWorld(int level) {
        gm.setEnabled(false);
        gm.Level = level;
        zb::SceneObject& root = *gm.levels[level - 1];
        root.setShown(true);
        goals = &w.create("Goals", &root);
        kids = &w.create("Kids", &root);
        auto& body = gm.playerCar[0]->add<zb::RigidBody>();
        body.isKinematic = true;
        gm.parkBlink->add<zb::Animator>();
        gm.parkBlink->add<zb::Image>();
        for (int i = 0; i < 4; ++i) gm.mud.emplace_back(w.create("mud" + std::to_string(i + 1), gm.playerCar[0].get()));
        lw.frames(1);  // the scene starts: each Person finds its animator
    }

    // A goal zone at the end of the chain, shown only when it is the first.
    zb::SceneObject& goal(const std::string& name, const std::string& tag, zb::Vec3 at = {}, float yaw = 0) {
        zb::SceneObject& z = w.create(name, goals);
        z.setTag(tag);
        z.transform().setPosition(at);
        z.transform().setAngles({0, yaw, 0});
        z.add<zb::BoxCollider>(zb::Vec3{2, 2, 2}, true);
        z.setShown(goals->transform().childCount() == 1);
        return z;
    }
    zb::SceneObject& kid(const std::string& name) {
        zb::SceneObject& k = w.create(name, kids);
        k.setShown(false);
        return k;
    }

    void enter(Person& p, zb::SceneObject& zone) { p.onZoneEnter(*zone.get<zb::Collider>()); }
    void stay(Person& p, zb::SceneObject& zone) { p.onZoneStay(*zone.get<zb::Collider>()); }
    void leave(Person& p, zb::SceneObject& zone) { p.onZoneLeave(*zone.get<zb::Collider>()); }

    void run(double seconds) { lw.run(seconds); }
    // Runs frames and returns the game times at which `win` was raised, lowering it each time.
    std::vector<double> winsDuring(double seconds) {
        std::vector<double> at;
        for (int i = 0; i < static_cast<int>(seconds / LevelWorld::kStep + 0.5); ++i) {
            lw.frames(1);
            if (gm.win) at.push_back(w.time().time);
            gm.win = false;
        }
        return at;
    }

    bool stickOn() { return lw.joystick().activated; }
    float busDrag() { return gm.playerCar[0]->get<zb::RigidBody>()->drag; }
    bool flag(const char* name) { return lw.animator(*gm.Character).getBool(name); }
    VehicleCamera& camera() { return *gm.MainCamera->get<VehicleCamera>(); }
    // Lines the world wrote for a behaviour that failed mid-call (a missing reference, say).
    int errors() {
        int n = 0;
        for (const auto& line : w.log().lines()) n += line.rfind("Error in ", 0) == 0;
        return n;
    }
};
