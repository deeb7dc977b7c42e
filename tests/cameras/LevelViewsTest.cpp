#include "cameras/CameraRig.hpp"
#include "cameras/LevelViews.hpp"
#include "levels/GameManager.hpp"

namespace {

// The views of the level played: still ones where the table says so, riding ones that keep
// their offset from what the camera follows.
TEST_F(CameraRig, LevelViewsPlaceTheCurrentLevelsViewsAndRideWithTheTarget) {
    addViews(3);
    auto& gm = w.create("GameManager").add<GameManager>();
    gm.setEnabled(false);
    gm.MainCamera = camObj;
    auto& views = w.create("views").add<LevelViews>();
    views.GM = gm;
    using V = LevelViews::View;
    views.byLevel = {{{V{{1, 2, 3}, {1, 0, 10}}, V{{0, 5, -5}, {0, 0, 2}, true}, V{{4, 4, 4}, {0, 0, 0}}}},
                     {{V{{9, 9, 9}, {0, 0, 0}}, V{{9, 9, 9}, {0, 0, 0}}, V{{9, 9, 9}, {0, 0, 0}}}}};
    gm.Level = 1;
    targetObj.transform().setPosition({20, 0, 40});
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[0]->transform().position(), {1, 2, 3});
    expectNear(cam.cameraSwitchView[0]->transform().forward(), zb::Vec3{0, -2, 7}.normalized());
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 35});
    targetObj.transform().setPosition({20, 0, 60});
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[1]->transform().position(), {20, 5, 55});
    gm.Level = 13;  // a level the table does not know leaves the views where they are
    w.frame(kStep);
    expectNear(cam.cameraSwitchView[2]->transform().position(), {4, 4, 4});
}

}  // namespace
