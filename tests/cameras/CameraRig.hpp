#pragma once
#include <gtest/gtest.h>

#include <string>

#include "cameras/VehicleCamera.hpp"
#include "core/CoreKit.hpp"

inline void expectNear(zb::Vec3 a, zb::Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A camera following a target at the origin, and three fixed views.
struct CameraRig : ::testing::Test {
    zb::World w;
    zb::SceneObject& targetObj = w.create("target");
    zb::SceneObject& camObj = w.create("MainCamera");
    VehicleCamera& cam = camObj.add<VehicleCamera>();

    CameraRig() { cam.target = targetObj; }

    void addViews(int n) {
        for (int i = 0; i < n; ++i) {
            zb::SceneObject& v = w.create("view" + std::to_string(i + 1));
            v.transform().setPosition({10.0f * (i + 1), 5, 0});
            v.transform().setAngles({0, 90.0f * i, 0});
            cam.cameraSwitchView.push_back(v);
        }
    }
    void pressC() {
        w.input().queueKey(zb::Key::C, true);
        w.frame(kStep);
        w.input().queueKey(zb::Key::C, false);
    }
    // Where follow mode puts the camera with nothing in the way, for a settled yaw.
    zb::Vec3 followPosition(float yaw) const {
        zb::Vec3 back = zb::Quat::euler({cam.Angle, yaw, 0}) * zb::Vec3{0, 0, -1};
        return targetObj.transform().position() + zb::Vec3{0, cam.height, 0} + back * cam.distance;
    }
};
