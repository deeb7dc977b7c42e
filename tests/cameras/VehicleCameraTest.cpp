/*
 * Checks the vehicle camera in its two modes, following a target and standing at fixed views.
 * `Switch` 0 means follow, and a higher number n means entry n - 1 of `cameraSwitchView`. The
 * tests place the target or the views, run frames and compare the camera's transform with values
 * worked out here or by the rig's `followPosition`.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/CameraRig.hpp"
#include "platform/core/Operations.hpp"
#include "platform/math/Angles.hpp"

using zb::Vec3;

namespace {

TEST_F(CameraRig, FollowSitsBehindTargetAtDistanceHeightAndPitch) {
    targetObj.transform().setPosition({3, 1, -2});
    targetObj.transform().setAngles({15, 90, 10});  // target pitch and roll are ignored
    // The camera already has the target's yaw, so smoothing has nothing to close and one frame
    // gives the final place.
    camObj.transform().setAngles({0, 90, 0});
    w.frame(kStep);

    // At yaw 90 the target faces +x, so behind it is -x. With distance 6 and pitch 20 the camera
    // lands at about x = 3 - 5.64 = -2.64 and y = 3 + 2.05 = 5.05.
    const float s = std::sin(20 * zb::kDegToRad), c = std::cos(20 * zb::kDegToRad);
    expectNear(camObj.transform().position(), Vec3{3 - 6 * c, 1 + 2 + 6 * s, -2});
    Vec3 e = camObj.transform().angles();
    EXPECT_NEAR(e.x, 20, 1e-2);
    EXPECT_NEAR(e.y, 90, 1e-2);
    // Compared through `deltaAngle` because a roll just below zero may be read as nearly 360.
    EXPECT_NEAR(zb::deltaAngle(0, e.z), 0, 1e-2);

    cam.distance = 9;  // framing changes apply on the next frame, without a transition
    cam.Angle = 30;
    w.frame(kStep);
    expectNear(camObj.transform().position(), followPosition(90));
}

// The framing buttons write all four values, whatever was there before.
TEST_F(CameraRig, FramingPresetsFromCreationAndButtons) {
    struct Preset {
        const char* button;  // empty: the values the camera is created with
        float smooth, distance, height, angle;
    };
    for (const Preset& p : {Preset{"", 0.3f, 6, 2, 20}, Preset{"ManViewSet", 0.3f, 2.75f, 1.7f, 18.18f},
                            Preset{"CarViewSet", 0.3f, 7.13f, 0.97f, 25}}) {
        SCOPED_TRACE(p.button);
        VehicleCamera& c = w.create("camera").add<VehicleCamera>();
        if (*p.button) {
            // No preset uses -1, so a value the button failed to write would stand out.
            c.smooth = c.distance = c.height = c.Angle = -1;
            zb::Operations::bind(c, p.button)();
        }
        EXPECT_FLOAT_EQ(c.smooth, p.smooth);
        EXPECT_FLOAT_EQ(c.distance, p.distance);
        EXPECT_FLOAT_EQ(c.height, p.height);
        EXPECT_FLOAT_EQ(c.Angle, p.angle);
    }
    // The rig's own camera has had no button pressed, so it still shows the remaining initial
    // values.
    EXPECT_EQ(cam.Switch, 0);
    EXPECT_EQ(cam.lineOfSightMask, 0u);
    EXPECT_EQ(cam.yVelocity, 0);
}

// From 10 to 350 the short way is 20 degrees down through 0. The long way would pass 180 and break
// the 10.01 limit.
TEST_F(CameraRig, YawSmoothDampsTheShortWayRound) {
    targetObj.transform().setAngles({0, 350, 0});
    camObj.transform().setAngles({0, 10, 0});
    float previous = 10;
    for (int i = 0; i < 180; ++i) {
        w.frame(kStep);
        float yaw = camObj.transform().angles().y;
        EXPECT_LE(std::fabs(zb::deltaAngle(0, yaw)), 10.01f) << "frame " << i;  // never via 180
        EXPECT_LE(zb::deltaAngle(previous, yaw), 1e-3f) << "frame " << i;       // only turns one way
        previous = yaw;
    }
    EXPECT_NEAR(zb::deltaAngle(previous, 350), 0, 0.05f);
}

TEST_F(CameraRig, NoTargetLeavesFollowCameraWhereItIs) {
    cam.target = nullptr;
    camObj.transform().setPosition({1, 2, 3});
    runFrames(w, 3);
    expectNear(camObj.transform().position(), Vec3{1, 2, 3});
}

// With three views the fourth press wraps to 0.
TEST_F(CameraRig, KeyCStepsThroughViewsAndBackToFollow) {
    addViews(3);
    for (int view = 1; view <= 3; ++view) {
        pressC();
        EXPECT_EQ(cam.Switch, view);
        expectNear(camObj.transform().position(), cam.cameraSwitchView[view - 1]->transform().position());
    }
    pressC();  // that frame is already a follow frame
    EXPECT_EQ(cam.Switch, 0);
    // Uses the camera's present yaw, because the views have turned it and the damping back to the
    // target is not finished.
    expectNear(camObj.transform().position(), followPosition(camObj.transform().angles().y));
}

TEST_F(CameraRig, WithoutViewsKeyCStaysInFollowMode) {
    pressC();
    EXPECT_EQ(cam.Switch, 0);
    cam.CamSwitch();
    EXPECT_EQ(cam.Switch, 0);
}

// With one view, 2 is past the end: frames leave the camera alone, and the next step returns to 0
// instead of counting on to 3.
TEST_F(CameraRig, SwitchBeyondTheViewsLeavesCameraAloneUntilStepped) {
    addViews(1);
    cam.Switch = 2;
    camObj.transform().setPosition({1, 2, 3});
    runFrames(w, 2);
    expectNear(camObj.transform().position(), Vec3{1, 2, 3});
    cam.CamSwitch();
    EXPECT_EQ(cam.Switch, 0);
}

TEST_F(CameraRig, FixedViewTurnsByFiveTimesFrameTime) {
    addViews(2);
    const zb::Quat goal = cam.cameraSwitchView[1]->transform().rotation();  // yaw 90
    cam.Switch = 2;
    w.frame(kStep);
    float left = zb::Quat::angle(camObj.transform().rotation(), goal);
    // The turn closes 5 * kStep of the angle, so about 82.5 of the 90 degrees remain after one
    // frame.
    EXPECT_NEAR(left, 90 * (1 - 5 * kStep), 1.5f);  // about a twelfth closed in a frame
    // 5 * 0.2 is 1, so this single long frame closes all that is left.
    w.frame(0.2f);
    EXPECT_NEAR(zb::Quat::angle(camObj.transform().rotation(), goal), 0, 1e-2);
}

// Only follow mode needs a target; a fixed view takes its place from the view object.
TEST_F(CameraRig, FixedViewsWorkWithoutTarget) {
    addViews(2);
    cam.target = nullptr;
    cam.Switch = 2;
    w.frame(kStep);
    expectNear(camObj.transform().position(), cam.cameraSwitchView[1]->transform().position());
}

}  // namespace
