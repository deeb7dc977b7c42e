// How the player drives the play scene's bus: the options panel, the three ways of steering, the
// gears, the handling and the stuck-bus remedy, on level 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../core/CoreKit.hpp"
#include "cameras/ControlTypeFull.hpp"
#include "levels/GameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/VehicleDriving.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

using zb::Vec3;
using Mode = zb::VehicleDriving::MobileInput;

// Level 4 of the play scene, its card confirmed: the bus on the road, its controls on.
struct Driving : ::testing::Test {
    zb::World world;
    zb::SceneObject* bus = nullptr;
    zb::VehicleDriving* car = nullptr;
    ControlTypeFull* panel = nullptr;

    void SetUp() override {
        // "Quest" counts levels from 0, so 3 opens level 4.
        world.prefs().setInt("Quest", 3);
        ASSERT_TRUE(world.scenes().loadNow("MainScene"));
        zb::SceneObject* card = world.find("instructionOne");
        // The card is not up as soon as the scene loads; the wait is capped at 1200 frames, 20
        // seconds of game time, so a card that never shows cannot hang the test.
        for (int i = 0; i < 60 * 20 && !card->shownInHierarchy(); ++i) world.frame(kStep);
        world.findComponent<GameManager>()->startOk();
        runFrames(world, 2);
        bus = world.find("Bus");
        car = bus->get<zb::VehicleDriving>();
        panel = world.findComponent<ControlTypeFull>();
        ASSERT_TRUE(car && panel);
    }
    // Rounds to whole frames at 60 a second: 0.1 gives 6 frames, and 0.12 gives 7.2, rounded to 7.
    void run(float seconds) { runFrames(world, static_cast<int>(std::lround(seconds * 60))); }
    float heading() const {
        const Vec3 f = bus->transform().forward();
        // Degrees from +Z, positive towards +X: a forward of (1, 0, 0) gives 90.
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    bool shown(const std::string& path) const {
        zb::SceneObject* o = world.find(path);
        return o && o->shownInHierarchy();
    }
    // Sends one half of a tap, the press or the release, so that a test can drag in between.
    void tap(zb::Vec2 at, bool down) {
        world.input().queuePointer(at, down);
        world.frame(kStep);
    }
};

TEST_F(Driving, ThePanelChoosesEachWayAndGearModeAndShowsItsControls) {
    EXPECT_FALSE(shown("controltypepanel"));
    EXPECT_FALSE(shown("Gear")) << "automatic gears by the scene's choice";
    EXPECT_TRUE(shown("steerLeft"));
    EXPECT_FALSE(shown("steeringWheel"));
    struct Way {
        const char* op;
        Mode mode;
        const char* line;
        bool buttons, wheel;
    } ways[] = {{"UseTiltMode", Mode::Tilt, "Vehicle input: tilt", false, false},
                {"UseSteeringMode", Mode::SteeringWheel, "Vehicle input: steering wheel", false, true},
                {"UseTouchMode", Mode::TouchButtons, "Vehicle input: touch buttons", true, false}};
    // The scene starts with the touch buttons, which come last here, so each pass is a real change
    // of mode.
    for (const Way& w : ways) {
        ASSERT_TRUE(world.find("Settingbtn")->get<zb::Button>()->click());
        EXPECT_TRUE(shown("controltypepanel"));
        ASSERT_TRUE(world.find(std::string("controltypepanel/") + w.op)->get<zb::Button>()->click());
        run(0.1f);
        EXPECT_FALSE(shown("controltypepanel")) << w.op;
        EXPECT_EQ(zb::VehicleDriving::mobileInput, w.mode);
        EXPECT_TRUE(world.log().contains(w.line));
        EXPECT_EQ(shown("steerRight"), w.buttons) << w.op;
        EXPECT_EQ(shown("steeringWheel"), w.wheel) << w.op;
    }
    panel->UseSemiAutoGear();
    run(0.1f);
    EXPECT_TRUE(car->semiAutoGear);
    EXPECT_TRUE(shown("Gear"));
    EXPECT_TRUE(world.log().contains("Vehicle gears: semi-automatic"));
    world.find("Gear/gearUp")->get<zb::Button>()->click();
    run(0.1f);
    EXPECT_EQ(car->gear(), 2);
    EXPECT_EQ(world.find("gearText")->get<zb::Text>()->text, "Gear 2");
    panel->UseAutoGear();
    // No frame runs after the call: going back to automatic gears has to show at once, on the bus
    // and on the screen.
    EXPECT_FALSE(car->semiAutoGear);
    EXPECT_FALSE(shown("Gear"));
}

TEST_F(Driving, SemiAutomaticByTheSceneShowsTheGearsAtOnceAndSwitchesTheBusATenthLater) {
    panel->gearMode = ControlTypeFull::GearMode::SemiAuto;
    panel->controlMode = ControlTypeFull::ControlMode::Tilt;
    // Calling onStart by hand applies the two changed fields without reloading the scene.
    panel->onStart();
    EXPECT_TRUE(shown("Gear"));
    EXPECT_FALSE(car->semiAutoGear);
    EXPECT_EQ(zb::VehicleDriving::mobileInput, Mode::Tilt);
    // Seven frames, about 0.117 seconds, are just past the tenth after which the bus switches.
    run(0.12f);
    EXPECT_TRUE(car->semiAutoGear);
}

TEST_F(Driving, TiltSteersOnlyInTiltMode) {
    // Full throttle with zero steering, so that a clear change of heading can come only from the
    // tilt.
    world.input().setDrive(1, 0);
    world.input().setTilt(1);
    run(3);
    EXPECT_NEAR(heading(), 0, 1) << "the buttons' way ignores tilt";
    panel->UseTiltMode();
    run(2);
    EXPECT_GT(heading(), 10);
}

TEST_F(Driving, TheWheelTurnsAsFarAsTheFingerDragsItAndCentresWhenLetGo) {
    panel->UseSteeringMode();
    run(0.1f);
    const zb::UiRect& wheel = *world.find("steeringWheel")->get<zb::UiRect>();
    const zb::Vec2 c = wheel.centre();
    const float r = wheel.size.x * 0.4f;
    tap({c.x, c.y - r}, true);  // the top of the rim
    world.input().movePointer({c.x + r, c.y});  // a quarter turn right
    run(0.3f);
    // The drag covers 90 degrees and full lock is at 135, so the wheel reads 90 / 135, about 0.67.
    EXPECT_NEAR(car->wheelTurn(), 90.0f / 135, 0.02f);
    EXPECT_GT(car->steering(), 0.3f);
    const zb::Vec2 knob = world.find("steeringWheel")->findChild("knob")->get<zb::UiRect>()->centre();
    EXPECT_GT(knob.x - c.x, 0.3f * wheel.size.x) << "the knob shows the turn, at the rim's right";
    EXPECT_NEAR(knob.y, c.y, 0.1f * r);
    // This point, at the lower left, is 225 degrees clockwise from the top, beyond the 135 of full
    // lock, so the turn stays at 1. Taken alone it could also be 135 degrees to the left, which
    // would be full lock the other way; the path of the drag decides.
    world.input().movePointer({c.x - r * 0.7f, c.y + r * 0.7f});  // past the bottom: held at full lock
    run(0.1f);
    EXPECT_FLOAT_EQ(car->wheelTurn(), 1);
    tap(world.input().pointer(), false);
    run(0.6f);
    EXPECT_FLOAT_EQ(car->wheelTurn(), 0);
    EXPECT_FLOAT_EQ(car->steering(), 0);
}

// One second of full steering at cruising speed bends the road; it no longer spins the bus.
TEST_F(Driving, SteeringIsGentleAtSpeedAndReturnsToTheCentre) {
    world.input().setDrive(1, 0);
    run(8);
    // The limits on the turn below are meant for cruising speed, so a slower bus ends the test
    // here.
    ASSERT_GT(car->forwardSpeed(), 10);
    const float before = heading();
    world.input().setDrive(1, 1);
    run(1);
    const float turned = heading() - before;
    EXPECT_GT(turned, 8);
    EXPECT_LT(turned, 40);
    world.input().setDrive(1, 0);
    run(0.4f);
    EXPECT_FLOAT_EQ(car->steering(), 0);
    // An up.y above 0.98 means the bus leans less than about 11.5 degrees.
    EXPECT_GT(bus->transform().up().y, 0.98f);
}

// Driven into the fence and held there, the bus is set back on the road and drives on.
TEST_F(Driving, ABusStuckAtTheFenceIsSetBackOnTheRoad) {
    // The bus starts short of the fence with zero angles, facing +Z, so full throttle runs it
    // straight in.
    bus->transform().setPosition({10, 1.5f, 190});
    bus->transform().setAngles({0, 0, 0});
    world.input().setDrive(1, 0);
    run(2);
    ASSERT_GT(bus->transform().position().z, 193) << "against the fence";
    run(5);
    EXPECT_TRUE(world.log().contains("Vehicle stuck; set back on the road at RoadPoint9"));
    world.input().setDrive(-1, 0);
    run(0.5f);
    // Half a second of reversing cannot cover the nearly 40 units back from beyond 193, so a
    // position under 155 shows that the remedy moved the bus.
    EXPECT_LT(bus->transform().position().z, 155);
    EXPECT_NEAR(bus->transform().position().x, 10, 0.5f);
    EXPECT_GT(bus->transform().up().y, 0.98f);
}

}  // namespace
