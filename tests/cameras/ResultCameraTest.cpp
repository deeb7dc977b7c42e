/*
 * Checks the cameras of the result screens: which object the success camera looks at, how it
 * drifts sideways and stops at a wall, and how the losing camera circles the vehicle. The tests
 * share a stage with a vehicle and a look point, add the camera under test themselves and step
 * frames by hand. The level must be set before the first of those frames, because the success
 * camera makes its choice then and keeps it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/CameraRig.hpp"
#include "cameras/LooseCam.hpp"
#include "cameras/SuccessCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/math/Angles.hpp"
#include "platform/physics/Collider.hpp"

using zb::Vec3;

namespace {

// A disabled level director with a vehicle and a look point far apart.
struct CameraResult : ::testing::Test {
    zb::World w;
    GameManager& gm = w.create("GameManager").add<GameManager>();
    zb::SceneObject& car = w.create("playerCar");
    zb::SceneObject& look = w.create("camLook");
    zb::SceneObject& camObj = w.create("MainCamera");

    CameraResult() {
        gm.setEnabled(false);
        gm.playerCar = {car};
        car.transform().setPosition({0, 0, 20});
        look.transform().setPosition({0, 0, -20});
    }
    // The camera faces this object.
    bool looksAt(const zb::SceneObject& o) const {
        Vec3 to = (o.transform().position() - camObj.transform().position()).normalized();
        // A dot product above 0.9999 allows less than one degree between the two directions.
        return camObj.transform().forward().dot(to) > 0.9999f;
    }
};

TEST_F(CameraResult, SuccessCameraPicksVehicleOrLookPointByLevelOnce) {
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        bool vehicleShot = level == 2 || level == 3 || level == 4 || level == 8 || level >= 10;
        zb::SceneObject& cam = w.create("ResultCamera");
        auto& result = cam.add<SuccessCamera>();
        result.GM = gm;
        result.camLook = look;
        gm.Level = level;
        w.frame(kStep);
        EXPECT_EQ(result.Player.get(), vehicleShot ? &car : &look);
        // Changes to a level with the opposite answer, 5 for the look point and 4 for the vehicle,
        // so that choosing again would show.
        gm.Level = vehicleShot ? 5 : 4;  // a later change keeps the first choice
        w.frame(kStep);
        EXPECT_EQ(result.Player.get(), vehicleShot ? &car : &look);
        w.destroy(cam);
    }
}

TEST_F(CameraResult, SuccessCameraDriftsSidewaysWhileLookingAtTarget) {
    gm.Level = 5;
    camObj.transform().setPosition({0, 2, -26});
    auto& result = camObj.add<SuccessCamera>();
    result.GM = gm;
    result.camLook = look;
    w.frame(kStep);
    EXPECT_TRUE(looksAt(look));
    // The first frame has turned the camera to the look point, so the next step can be measured
    // along the right axis it has now. At 2 units a second that is 2 * kStep.
    Vec3 before = camObj.transform().position();
    Vec3 right = camObj.transform().right();
    w.frame(kStep);
    EXPECT_NEAR((camObj.transform().position() - before).dot(right), 2 * kStep, 1e-4);
    EXPECT_TRUE(looksAt(look));
}

// Indoors: drifting round the look point, the camera stays on its side of the room's wall.
TEST_F(CameraResult, SuccessCameraNeverDriftsThroughAWall) {
    gm.Level = 5;
    zb::SceneObject& wall = w.create("wall");
    // The box is 0.3 thick around x = 1.5, so its near face is at 1.5 - 0.15 = 1.35, the limit
    // checked below.
    wall.transform().setPosition({1.5f, 1, -20});
    wall.add<zb::BoxCollider>(Vec3{0.3f, 4, 20});
    wall.setLayer(8);
    // The camera starts 2.5 units from the look point and drifts towards the wall. Circling
    // freely, it would pass x = 1.35 well before a quarter turn.
    camObj.transform().setPosition({0, 1, -22.5f});
    // The mask has one bit per layer, so bit 8 matches the layer given to the wall above.
    camObj.add<VehicleCamera>().lineOfSightMask = 1u << 8;
    auto& result = camObj.add<SuccessCamera>();
    result.GM = gm;
    result.camLook = look;
    for (int i = 0; i < 600; ++i) {
        w.frame(kStep);
        ASSERT_LT(camObj.transform().position().x, 1.35f) << "frame " << i;  // the wall's near face
    }
    EXPECT_TRUE(looksAt(look));
}

// The turn is 60 degrees per second of game time, so half speed gives 30 in the same 60 frames,
// and a hidden image gives none.
TEST_F(CameraResult, LosingCameraCirclesOnlyWhileTimeUpIsShown) {
    struct Case {
        bool timeUpShown;
        float timeScale;
        float degreesAfterOneRealSecond;
    };
    for (const Case& c : {Case{true, 1, 60}, Case{true, 0.5f, 30}, Case{false, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.timeUpShown << " at " << c.timeScale);
        zb::SceneObject& timeUp = w.create("timeUpImage");
        timeUp.setShown(c.timeUpShown);
        gm.timeUpImage = timeUp;
        zb::SceneObject& cam = w.create("LooseCamera");
        auto& loose = cam.add<LooseCam>();
        loose.playerCar = car;
        loose.gameM = gm;
        w.setTimeScale(c.timeScale);
        w.frame(kStep);  // starts at the offset and takes its first step
        // Height is dropped so that only the turn about the vertical axis is measured.
        Vec3 start = (cam.transform().position() - car.transform().position()).scaled({1, 0, 1});
        runFrames(w, 60);
        Vec3 now = (cam.transform().position() - car.transform().position()).scaled({1, 0, 1});
        // The cross product gives the angle its sign, so circling the other way would read -60 and
        // fail.
        float turned = std::atan2(start.cross(now).y, start.dot(now)) * zb::kRadToDeg;
        EXPECT_NEAR(turned, c.degreesAfterOneRealSecond, 0.05f);
        // Circling must keep the horizontal distance of the starting offset, about 4.24 units.
        EXPECT_NEAR(now.length(), Vec3(-3, 0, -3).length(), 1e-3);
        w.destroy(cam);
        w.destroy(timeUp);
        w.setTimeScale(1);
    }
}

}  // namespace
