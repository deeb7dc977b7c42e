#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiRect.hpp"

using namespace zb;

namespace {

constexpr float kStep = 1.0f / 60;

struct JoystickFixture : ::testing::Test {
    World w;
    SceneObject& figure = w.create("figure");
    SceneObject& stickObject = w.create("JoyStick");
    Image& picture = stickObject.add<Image>();
    Joystick& stick = stickObject.add<Joystick>();
    std::vector<std::string> events;

    JoystickFixture() {
        stick.bind(figure);
        stick.onMove([this](const std::string& name, Vec2 a) { events.push_back(name + " moved " + std::to_string(a.y)); });
        stick.onRelease([this](const std::string& name) { events.push_back(name + " released"); });
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) w.frame(kStep);
    }
};

// Forward on the stick walks the bound figure along its facing at the vertical speed; sideways
// turns it at the horizontal speed.
TEST_F(JoystickFixture, AxesMoveAndTurnTheBoundFigure) {
    figure.transform().setAngles({0, 90, 0});  // facing +X
    w.input().setStick(Vec2{0, 1});
    run(60);
    EXPECT_NEAR(figure.transform().position().x, stick.moveSpeed, 0.1f);
    EXPECT_NEAR(figure.transform().position().z, 0, 1e-3f);

    w.input().setStick(Vec2{0.5f, 0});
    run(60);
    EXPECT_NEAR(figure.transform().angles().y, 90 + stick.turnSpeed / 2, 0.5f);
}

// Switched off it moves nothing, reports nothing and is not drawn; letting go is reported once,
// and so is being switched off while held, so a walker never keeps walking on a dead stick.
TEST_F(JoystickFixture, EventsFollowTheStickAndTheEnableFlag) {
    stick.activated = false;
    w.input().setStick(Vec2{0, 1});
    run(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(picture.enabled());
    EXPECT_FLOAT_EQ(figure.transform().position().z, 0);

    stick.activated = true;
    run(2);
    EXPECT_TRUE(picture.enabled());
    stick.activated = false;
    run(2);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "Move_Turn_Joystick moved 1.000000");
    EXPECT_EQ(events[2], "Move_Turn_Joystick released");

    stick.activated = true;
    w.input().setStick(Vec2{0, 3});  // beyond the rim reads as full deflection
    run(1);
    EXPECT_FLOAT_EQ(stick.axes().y, 1);
    w.input().setStick(std::nullopt);
    run(2);
    EXPECT_EQ(events.back(), "Move_Turn_Joystick released");
    EXPECT_EQ(stick.axes().y, 0);
}

// An unsubscribed listener hears nothing more, even when another listener of the same event
// unsubscribes it before its turn.
TEST_F(JoystickFixture, UnsubscribedListenersAreNotCalled) {
    int second = 0;
    int secondNumber = 0;
    stick.onMove([&](const std::string&, Vec2) { stick.unsubscribe(secondNumber); });
    secondNumber = stick.onMove([&](const std::string&, Vec2) { ++second; });
    int releases = 0;
    int release = stick.onRelease([&](const std::string&) { ++releases; });
    stick.unsubscribe(release);
    w.input().setStick(Vec2{0, 1});
    run(3);
    w.input().setStick(std::nullopt);
    run(1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(events.back(), "Move_Turn_Joystick released");  // the others still hear
}

// One subscribed by another listener during an event first hears the next event; those
// subscribed before it hear this one in their order.
TEST_F(JoystickFixture, AListenerSubscribedDuringAnEventHearsFromTheNext) {
    std::vector<std::string> heard;
    stick.onMove([&](const std::string&, Vec2) {
        heard.push_back("first");
        if (heard.size() == 1) stick.onMove([&](const std::string&, Vec2) { heard.push_back("late"); });
    });
    stick.onMove([&](const std::string&, Vec2) { heard.push_back("second"); });
    w.input().setStick(Vec2{0, 1});
    run(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "second", "late"}));
}

// A finger pressed on the stick drags it: half the zone radius up is half forward, beyond the
// rim is full deflection; a press that began elsewhere does not grab it; lifting lets go.
TEST_F(JoystickFixture, AFingerOnTheStickDragsIt) {
    stickObject.add<UiRect>(50, 450, 220, 220);  // centre (160, 560)
    UiRect& knob = w.create("knob", &stickObject).add<UiRect>(0, 0, 70, 70);
    w.input().queuePointer({160, 560 - stick.zoneRadius / 2}, true);
    run(1);
    EXPECT_NEAR(stick.axes().y, 0.5f, 1e-4f);
    EXPECT_NEAR(stick.axes().x, 0, 1e-4f);
    EXPECT_NEAR(knob.centre().y, 560 - stick.zoneRadius / 2, 1e-3f) << "the knob is under the finger";
    w.input().queuePointer({160 + 3 * stick.zoneRadius, 560}, true);
    run(1);
    EXPECT_NEAR(stick.axes().x, 1, 1e-4f);
    w.input().queuePointer({160, 560}, false);
    run(1);
    EXPECT_EQ(events.back(), "Move_Turn_Joystick released");
    EXPECT_EQ(knob.centre(), (Vec2{160, 560})) << "back in the middle";

    w.input().queuePointer({900, 300}, true);  // pressed elsewhere, then slid over the stick
    run(1);
    w.input().queuePointer({160, 500}, true);
    run(1);
    EXPECT_EQ(stick.axes().y, 0);
}

// A knob put in place of another (the old one destroyed, or moved off the stick) is the one
// that follows the stick from then on.
TEST_F(JoystickFixture, AReplacedKnobFollowsTheStick) {
    stickObject.add<UiRect>(50, 450, 220, 220);  // centre (160, 560)
    SceneObject& first = w.create("knob", &stickObject);
    first.add<UiRect>(0, 0, 70, 70);
    run(1);
    for (bool destroyOld : {true, false}) {
        SCOPED_TRACE(destroyOld ? "destroyed" : "moved off");
        SceneObject& old = *stickObject.findChild("knob");
        if (destroyOld) w.destroy(old);
        else old.transform().setParent(nullptr);
        run(1);
        UiRect& knob = w.create("knob", &stickObject).add<UiRect>(0, 0, 70, 70);
        w.input().queuePointer({160, 560 - stick.zoneRadius / 2}, true);
        run(1);
        EXPECT_NEAR(knob.centre().y, 560 - stick.zoneRadius / 2, 1e-3f);
        w.input().queuePointer({160, 560}, false);
        run(1);
    }
}

// The stick walks the figure up to a wall and no further; it can still turn and walk away.
TEST_F(JoystickFixture, TheFigureStopsAtAWall) {
    SceneObject& wall = w.create("wall");
    wall.transform().setPosition({0, 1, 3});
    wall.add<BoxCollider>(Vec3{4, 2, 0.2f});
    w.input().setStick(Vec2{0, 1});
    run(120);
    float z = figure.transform().position().z;
    EXPECT_GT(z, 2.3f) << "it walked up to the wall";
    EXPECT_LT(z, 2.9f) << "and not into it";
    w.input().setStick(Vec2{0, -1});
    run(30);
    EXPECT_LT(figure.transform().position().z, z - 1);
}

// Furniture below the chest (a bed, a table, the basin's counter) stops it too.
TEST_F(JoystickFixture, TheFigureStopsAtLowFurniture) {
    SceneObject& bed = w.create("bed");
    bed.transform().setPosition({0, 0.3f, 3});
    bed.add<BoxCollider>(Vec3{2, 0.6f, 1});
    w.input().setStick(Vec2{0, 1});
    run(120);
    EXPECT_LT(figure.transform().position().z, 2.5f);
}

}  // namespace
