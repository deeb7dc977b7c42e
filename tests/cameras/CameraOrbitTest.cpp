#include <gtest/gtest.h>

#include "cameras/CameraCutscne1.hpp"
#include "cameras/CameraRig.hpp"
#include "cameras/CarBehind.hpp"
#include "cameras/RotationCamera.hpp"
#include "cameras/cutCam3.hpp"

using zb::Vec3;

namespace {

TEST(CameraOrbit, ShowcaseCirclesTheCarFromItsStartOffset) {
    zb::World w;
    zb::SceneObject& car = w.create("playerCar");
    car.transform().setPosition({5, 0, 5});
    zb::SceneObject& camObj = w.create("ShowcaseCamera");
    camObj.add<RotationCamera>().playerCar = car;

    w.frame(kStep);  // starts at the offset, then the first step of the turn
    const Vec3 offset{-3, 3, -3};
    expectNear(camObj.transform().position(), Vec3{5, 0, 5} + zb::Quat::angleAxis(30 * kStep, Vec3::up()) * offset);
    runFrames(w, 59);  // one second: a twelfth of the circle
    expectNear(camObj.transform().position(), Vec3{5, 0, 5} + zb::Quat::angleAxis(30, Vec3::up()) * offset);
    runFrames(w, 60 * 11);
    expectNear(camObj.transform().position(), Vec3{2, 3, 2}, 1e-2f);

    car.transform().setPosition({0, 0, 0});  // it follows the car and keeps looking at it
    runFrames(w, 1);
    Vec3 toCar = (car.transform().position() - camObj.transform().position()).normalized();
    expectNear(camObj.transform().forward(), toCar);
}

// The rider takes the world pose of what it rides on, even when that sits under a turned parent.
TEST(CameraOrbit, CarBehindRidesOnItsObjectEveryFrame) {
    zb::World w;
    zb::SceneObject& holder = w.create("holder");
    holder.transform().setPosition({10, 0, 0});
    holder.transform().setAngles({0, 90, 0});
    zb::SceneObject& car = w.create("car", &holder);
    car.transform().setLocalPosition({0, 1, 2});
    zb::SceneObject& rider = w.create("rider");
    rider.add<CarBehind>().player = car;
    for (float yaw : {0.0f, 45.0f}) {
        car.transform().setLocalAngles({0, yaw, 0});
        w.frame(kStep);
        expectNear(rider.transform().position(), Vec3{12, 1, 0});
        EXPECT_NEAR(zb::Quat::angle(rider.transform().rotation(), car.transform().rotation()), 0, 1e-2);
    }
}

TEST(CameraOrbit, CutSceneDolliesMoveAlongTheirOwnAxes) {
    zb::World w;
    zb::SceneObject& dolly = w.create("dolly");
    dolly.transform().setAngles({0, 90, 0});  // own forward is world +X
    dolly.add<CameraCutscne1>().direction = {0, 0, 2};
    zb::SceneObject& drift = w.create("drift");
    drift.transform().setAngles({0, 90, 0});
    drift.add<cutCam3>();

    runFrames(w, 60);
    expectNear(dolly.transform().position(), Vec3{2, 0, 0});
    // down, left (own -X is world +Z) and forward (own +Z is world +X), a quarter unit each
    expectNear(drift.transform().position(), Vec3{0.25f, -0.25f, 0.25f});
}

}  // namespace
