#include "cameras/CameraRig.hpp"
#include "cameras/LevelViews.hpp"
#include "levels/GameManager.hpp"

namespace {

using V = LevelViews::View;

// The views of the level played: still ones where the table says so, riding ones that keep
// their offset from what the camera follows. Only the views the camera can show are placed:
// the one in use and the one a switch goes to next.
TEST_F(CameraRig, LevelViewsPlaceTheCurrentLevelsViewsAndRideWithTheTarget) {
    addViews(3);
    auto& gm = w.create("GameManager").add<GameManager>();
    gm.setEnabled(false);
    gm.MainCamera = camObj;
    auto& views = w.create("views").add<LevelViews>();
    views.GM = gm;
    views.byLevel = {{{V{{1, 2, 3}, {1, 0, 10}}, V{{0, 5, -5}, {0, 0, 2}, true}, V{{4, 4, 4}, {0, 0, 0}}}},
                     {{V{{9, 9, 9}, {0, 0, 0}}, V{{9, 9, 9}, {0, 0, 0}}, V{{9, 9, 9}, {0, 0, 0}}}}};
    gm.Level = 1;
    targetObj.transform().setPosition({20, 0, 40});
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[0]->transform().position(), {1, 2, 3});
    expectNear(cam.cameraSwitchView[0]->transform().forward(), zb::Vec3{0, -2, 7}.normalized());
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 0});  // not seen yet
    cam.Switch = 1;
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 35});
    targetObj.transform().setPosition({20, 0, 60});
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 55});
    cam.Switch = 2;
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[2]->transform().position(), {4, 4, 4});
    gm.Level = 13;  // a level the table does not know leaves the views where they are
    targetObj.transform().setPosition({20, 0, 80});
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 55});
}

// Made before the follow camera, as the scene makes them, the views are in place in the very
// frame the camera switches to one, at the target's place when the frame began.
TEST(LevelViewsBeforeTheCamera, ASwitchedToViewIsPlacedInTheSameFrame) {
    zb::World w;
    zb::SceneObject& target = w.create("target");
    auto& gm = w.create("GameManager").add<GameManager>();
    gm.setEnabled(false);
    gm.Level = 1;
    zb::SceneObject& camObj = w.create("MainCamera");
    auto& views = w.create("views").add<LevelViews>();
    views.GM = gm;
    views.byLevel = {
        {{V{{0, 5, -5}, {0, 0, 2}, true}, V{{3, 3, 3}, {0, 0, 0}, true}, V{{4, 4, 4}, {0, 0, 0}}}}};
    auto& cam = camObj.add<VehicleCamera>();
    cam.target = target;
    for (int i = 0; i < 3; ++i) cam.cameraSwitchView.push_back(w.create("view" + std::to_string(i + 1)));
    gm.MainCamera = camObj;
    w.frame(kStep);
    struct Case {
        zb::Vec3 targetAt, viewOffset;
    };
    for (const Case& c : {Case{{20, 0, 40}, {0, 5, -5}}, Case{{-7, 0, 12}, {3, 3, 3}}}) {  // views 1, 2
        target.transform().setPosition(c.targetAt);
        w.input().queueKey(zb::Key::C, true);
        w.frame(kStep);
        w.input().queueKey(zb::Key::C, false);
        expectNear(camObj.transform().position(), c.targetAt + c.viewOffset);
    }
}

}  // namespace
