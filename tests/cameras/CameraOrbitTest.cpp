#include <gtest/gtest.h>

#include "cameras/CameraCutscne1.hpp"
#include "cameras/CameraRig.hpp"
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

TEST(CameraOrbit, CutSceneDolliesMoveAlongTheirOwnAxes) {
    zb::World w;
    zb::SceneObject& dolly = w.create("dolly");
    dolly.transform().setEulerAngles({0, 90, 0});  // own forward is world +X
    dolly.add<CameraCutscne1>().direction = {0, 0, 2};
    zb::SceneObject& drift = w.create("drift");
    drift.transform().setEulerAngles({0, 90, 0});
    drift.add<cutCam3>();

    runFrames(w, 60);
    expectNear(dolly.transform().position(), Vec3{2, 0, 0});
    // down, left (own -X is world +Z) and forward (own +Z is world +X), a quarter unit each
    expectNear(drift.transform().position(), Vec3{0.25f, -0.25f, 0.25f});
}

}  // namespace
