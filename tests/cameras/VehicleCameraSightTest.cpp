#include <gtest/gtest.h>

#include "cameras/CameraRig.hpp"
#include "platform/physics/Collider.hpp"

using zb::Vec3;

namespace {

// A wall 3 units behind the pivot on the blocking layer pulls the camera in to its surface; on
// another layer, or once gone, it does not.
TEST_F(CameraRig, LineOfSightPullsInOnlyForMaskedLayers) {
    constexpr int kScenery = 8, kOther = 9;
    camObj.transform().setAngles({20, 0, 0});
    cam.lineOfSightMask = 1u << kScenery;
    const Vec3 pivot{0, 2, 0};
    const Vec3 back = zb::Quat::euler({20, 0, 0}) * Vec3{0, 0, -1};
    zb::SceneObject& wall = w.create("wall");
    wall.transform().setPosition(pivot + back * 3.5f);
    wall.transform().setRotation(zb::Quat::lookRotation(back));
    wall.add<zb::BoxCollider>(Vec3{4, 4, 1});  // its near face is 3 units from the pivot

    wall.setLayer(kScenery);
    runFrames(w, 2);
    EXPECT_NEAR(cam.AdjustLineOfSight(pivot, back), 3, 0.05f);
    expectNear(camObj.transform().position(), pivot + back * 2.7f, 0.05f);  // standing off the wall

    wall.setLayer(kOther);
    runFrames(w, 2);
    expectNear(camObj.transform().position(), pivot + back * 6);

    wall.setLayer(kScenery);
    runFrames(w, 2);
    w.destroy(wall);
    runFrames(w, 2);
    expectNear(camObj.transform().position(), pivot + back * 6);
}

}  // namespace
