#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/anim/FlagSwing.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "player/DoorClose.hpp"
#include "player/door.hpp"

namespace {

constexpr float kStep = 1.0f / 60;

// A door's zone at the origin and a body that walks into it from 5 m away.
struct DoorWorld {
    zb::World w;
    zb::SceneObject& doorObject = w.create("Door");
    zb::Animator& anim = doorObject.add<zb::Animator>();

    DoorWorld() { doorObject.add<zb::BoxCollider>(zb::Vec3{2, 2, 3}, true).setCenter({0, 1, 0}); }
    zb::SceneObject& body(const std::string& tag, bool kinematic = true) {
        zb::SceneObject& b = w.create(tag.empty() ? "Bus" : tag);
        b.setTag(tag);
        b.transform().setPosition({0, 0, -5});
        b.add<zb::CapsuleCollider>(0.3f, 1.2f).setCenter({0, 0.6f, 0});
        auto& rb = b.add<zb::RigidBody>();
        rb.isKinematic = kinematic;
        rb.useGravity = false;
        return b;
    }
    // A hinge on the door, swinging by the door's animator.
    zb::FlagSwing& hinge(std::vector<zb::FlagSwing::State> states, float speed) {
        auto& swing = w.create("hinge", &doorObject).add<zb::FlagSwing>();
        swing.animator = anim;
        swing.setStates(std::move(states));
        swing.speed = speed;
        return swing;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) w.frame(kStep);
    }
};

struct Kind {
    const char* name;
    const char* log;
    const char* open;
    const char* close;
    void (*add)(zb::SceneObject&, zb::Animator&);
};
const Kind kKinds[] = {
    {"door", "DOOOOOOOOOOR OUT", "inside", "close",
     [](zb::SceneObject& o, zb::Animator& a) { o.add<door>().anim = a; }},
    {"DoorClose", "DOOOOOOOOOOR IN", "InsideDoorOpen", "InsideDoorClose",
     [](zb::SceneObject& o, zb::Animator& a) { o.add<DoorClose>().anim = a; }},
};

// A walker that stays in the zone sees the door close 2 s after it came in and rest 1 s later;
// only coming in again opens it again. The waits are game time.
TEST(Doors, OpenForThePlayerAndCloseBehindIt) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        DoorWorld dw;
        k.add(dw.doorObject, dw.anim);
        zb::SceneObject& walker = dw.body("Player");
        dw.run(0.1);
        walker.transform().setPosition({0, 0, 0});
        dw.run(0.1);
        EXPECT_EQ(dw.w.log().lines(), std::vector<std::string>{k.log});
        EXPECT_TRUE(dw.anim.getBool(k.open));

        dw.w.setTimeScale(0);
        dw.run(5);
        EXPECT_TRUE(dw.anim.getBool(k.open));
        dw.w.setTimeScale(1);
        dw.run(1.95);
        EXPECT_FALSE(dw.anim.getBool(k.open));
        EXPECT_TRUE(dw.anim.getBool(k.close));
        dw.run(1);
        EXPECT_FALSE(dw.anim.getBool(k.close));
        EXPECT_TRUE(dw.anim.getBool("idle"));
        EXPECT_EQ(dw.w.log().lines().size(), 1u);

        walker.transform().setPosition({0, 0, -5});
        dw.run(0.1);
        walker.transform().setPosition({0, 0, 0.5f});
        dw.run(0.1);
        EXPECT_TRUE(dw.anim.getBool(k.open));
        EXPECT_EQ(dw.w.log().lines().size(), 2u);
    }
}

// The bus, kids and bystanders carry no "Player" tag and never open a door.
TEST(Doors, OthersNeverOpenThem) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        DoorWorld dw;
        k.add(dw.doorObject, dw.anim);
        zb::SceneObject& bus = dw.body("", false);
        zb::SceneObject& kid = dw.body("Kid");
        dw.run(0.1);
        bus.transform().setPosition({0, 0.5f, 0});
        kid.transform().setPosition({0.5f, 0, 0});
        dw.run(0.5);
        EXPECT_FALSE(dw.anim.getBool(k.open));
        EXPECT_TRUE(dw.w.log().lines().empty());
    }
}

// The hinge swings to the open angle at its speed, back when the door closes, and stands still
// while the game is paused.
TEST(Doors, TheHingeFollowsTheFlagsInGameTime) {
    DoorWorld dw;
    auto& swing = dw.hinge({{"inside", -90}, {"close", 0}}, 180);
    dw.anim.setBool("inside", true);
    dw.run(0.25);
    EXPECT_NEAR(swing.angle(), -45, 3);
    dw.w.setTimeScale(0);
    dw.run(1);
    EXPECT_NEAR(swing.angle(), -45, 3);
    dw.w.setTimeScale(1);
    dw.run(1);
    EXPECT_FLOAT_EQ(swing.angle(), -90);
    EXPECT_NEAR(swing.transform().angles().y, 270, 0.5f);
    dw.anim.setBool("inside", false);
    dw.anim.setBool("close", true);
    dw.run(1);
    EXPECT_FLOAT_EQ(swing.angle(), 0);
}

// A hinge standing still follows whatever it swings by: a flag set, its rest moved, a flag
// written through the animator's slot.
TEST(Doors, AStillHingeStillFollowsItsFlagsAndRest) {
    DoorWorld dw;
    auto& swing = dw.hinge({{"inside", -90}, {"close", 10}}, 3600);
    dw.run(0.1);
    swing.rest = 30;
    dw.run(0.1);
    EXPECT_FLOAT_EQ(swing.angle(), 30);
    dw.anim.setBool("close", true);
    dw.run(0.1);
    EXPECT_FLOAT_EQ(swing.angle(), 10);
    dw.anim.setBool("close", false);
    dw.run(0.1);
    EXPECT_FLOAT_EQ(swing.angle(), 30);
    dw.anim.boolSlot("inside") = true;
    dw.run(0.1);
    EXPECT_FLOAT_EQ(swing.angle(), -90);
}

}  // namespace
