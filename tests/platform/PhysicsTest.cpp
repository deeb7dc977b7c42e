#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

using namespace zb;

namespace {

constexpr float kStep = 0.02f;  // frames of one physics step each

// Writes down what physics tells its object, naming the other object.
struct Recorder : Behaviour {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<float> enterX;  // where this object stood at each enter
    std::function<void(Collider&)> whenEntered;

    void onZoneEnter(Collider& other) override {
        events.push_back("enter " + other.object().name());
        enterX.push_back(transform().position().x);
        if (whenEntered) whenEntered(other);
    }
    void onZoneStay(Collider& other) override { events.push_back("stay " + other.object().name()); }
    void onZoneLeave(Collider& other) override { events.push_back("leave " + other.object().name()); }
    void onCollisionBegin(Collision& c) override {
        events.push_back("begin " + c.gameObject()->name());
        collisions.push_back(c);
    }
};

// Runs collapsed: {"enter bus", "stay bus x29", "leave bus"}.
std::vector<std::string> runs(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (size_t i = 0; i < events.size();) {
        size_t j = i;
        while (j < events.size() && events[j] == events[i]) ++j;
        out.push_back(j - i == 1 ? events[i] : events[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return out;
}

SceneObject& place(World& w, const std::string& name, Vec3 at) {
    SceneObject& o = w.create(name);
    o.transform().setPosition(at);
    return o;
}

SceneObject& zone(World& w, const std::string& name, Vec3 at, Vec3 size) {
    SceneObject& o = place(w, name, at);
    o.add<BoxCollider>(size, true);
    return o;
}

RigidBody& body(SceneObject& o, bool kinematic) {
    auto& rb = o.add<RigidBody>();
    rb.isKinematic = kinematic;
    rb.useGravity = false;
    return rb;
}

SceneObject& kinematicBox(World& w, const std::string& name, Vec3 at) {
    SceneObject& o = place(w, name, at);
    o.add<BoxCollider>(Vec3::one());
    body(o, true);
    return o;
}

void run(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.frame(kStep);
}

}  // namespace

// The bus (1 m box) crosses a 2 m zone at 0.1 m a frame: inside while |x| < 1.5.
TEST(PhysicsZones, KinematicBodyCrossingAZoneEntersStaysAndLeaves) {
    World w;
    SceneObject& z = zone(w, "zone", {}, {2, 2, 2});
    auto& zoneLog = z.add<Recorder>();
    SceneObject& bus = kinematicBox(w, "bus", {-5.05f, 0, 0});
    auto& busLog = bus.add<Recorder>();
    for (int k = 1; k <= 100; ++k) {
        bus.transform().setPosition({-5.05f + 0.1f * k, 0, 0});
        w.frame(kStep);
    }
    EXPECT_EQ(runs(zoneLog.events), (std::vector<std::string>{"enter bus", "stay bus x29", "leave bus"}));
    EXPECT_EQ(runs(busLog.events), (std::vector<std::string>{"enter zone", "stay zone x29", "leave zone"}));
    ASSERT_EQ(busLog.enterX.size(), 1u);
    EXPECT_NEAR(busLog.enterX[0], -1.45f, 1e-4f);
}

// A zone turned 45° has a bounding box much larger than itself; a ball in its corner is near,
// not in, and must not enter until it truly overlaps.
TEST(PhysicsZones, BoundingBoxOverlapAloneIsNoEnter) {
    World w;
    SceneObject& z = zone(w, "zone", {}, {2, 2, 2});
    z.transform().setAngles({0, 45, 0});
    auto& log = z.add<Recorder>();
    SceneObject& ball = place(w, "ball", {1.2f, 0, 1.2f});
    ball.add<SphereCollider>(0.2f);
    body(ball, true);
    run(w, 10);
    EXPECT_TRUE(log.events.empty());
    ball.transform().setPosition({0.6f, 0, 0.6f});
    run(w, 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"enter ball"});
}

// Zone events need a rigid body on one side; zones never trigger each other.
TEST(PhysicsZones, WhoMeetsWhom) {
    struct Case {
        const char* what;
        bool visitorIsZone, visitorHasBody, zoneHasBody;
        bool enters;
    };
    for (const Case& c : {Case{"static collider in a static zone", false, false, false, false},
                          Case{"kinematic body in a static zone", false, true, false, true},
                          Case{"static collider in a zone on a body", false, false, true, true},
                          Case{"zone in a zone, both on bodies", true, true, true, false}}) {
        SCOPED_TRACE(c.what);
        World w;
        SceneObject& z = zone(w, "zone", {}, {2, 2, 2});
        if (c.zoneHasBody) body(z, true);
        auto& log = z.add<Recorder>();
        SceneObject& v = place(w, "visitor", {0.2f, 0, 0});
        v.add<BoxCollider>(Vec3::one(), c.visitorIsZone);
        if (c.visitorHasBody) body(v, true);
        run(w, 3);
        EXPECT_EQ(!log.events.empty(), c.enters);
    }
}

// Hidden (or disabled) colliders take no part; a zone hidden while overlapped gets no further
// stay and no leave, and shown again starts over with an enter.
TEST(PhysicsZones, HiddenZoneFallsSilentAndReentersWhenShown) {
    World w;
    SceneObject& z = zone(w, "zone", {}, {2, 2, 2});
    auto& zoneLog = z.add<Recorder>();
    SceneObject& bus = kinematicBox(w, "bus", {});
    auto& busLog = bus.add<Recorder>();
    run(w, 3);
    z.setShown(false);
    run(w, 3);
    EXPECT_EQ(runs(busLog.events), (std::vector<std::string>{"enter zone", "stay zone x2"}));
    z.setShown(true);
    run(w, 2);
    EXPECT_EQ(runs(busLog.events), (std::vector<std::string>{"enter zone", "stay zone x2", "enter zone", "stay zone"}));
    EXPECT_EQ(runs(zoneLog.events), (std::vector<std::string>{"enter bus", "stay bus x2", "enter bus", "stay bus"}));
    size_t heard = busLog.events.size();
    bus.get<BoxCollider>()->setEnabled(false);
    run(w, 2);
    EXPECT_EQ(busLog.events.size(), heard);
}

// Handlers may destroy or hide what they touch: destruction waits for the end of the frame,
// events for what is gone are dropped, and a throwing handler costs one log line.
TEST(PhysicsZones, HandlersDestroyingHidingAndThrowingAreSafe) {
    World w;
    SceneObject& z = zone(w, "pickup", {}, {2, 2, 2});
    auto& zoneLog = z.add<Recorder>();
    SceneObject& a = kinematicBox(w, "kidA", {0.3f, 0, 0});
    SceneObject& b = kinematicBox(w, "kidB", {-0.3f, 0, 0.6f});
    std::vector<std::string> aHeard;  // kidA's own log dies with it
    a.add<Recorder>().whenEntered = [&](Collider& other) { aHeard.push_back(other.object().name()); };
    auto& bLog = b.add<Recorder>();
    zoneLog.whenEntered = [&](Collider& other) {
        w.destroy(other.object());
        z.setShown(false);
        throw std::runtime_error("boom");
    };
    run(w, 3);
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter kidA"});  // hidden before kidB's turn
    EXPECT_EQ(aHeard, std::vector<std::string>{"pickup"});
    EXPECT_EQ(bLog.events, std::vector<std::string>{"enter pickup"});
    EXPECT_EQ(w.find("kidA"), nullptr);
    ASSERT_FALSE(w.log().lines().empty());
    EXPECT_NE(w.log().lines()[0].find("onZoneEnter: boom"), std::string::npos);
}

// A falling crate hits the floor once; both hear of it with the other's collider, the
// impact speed and contacts whose normals point towards the listener.
// Every behaviour on the object hears, whatever else it is made of: here two whose behaviour part
// does not start the object, beside a collider, which is no behaviour, and a plain one.
TEST(PhysicsZones, EveryBehaviourOnTheObjectHears) {
    struct Tally {
        virtual ~Tally() = default;
        int enters = 0;
    };
    struct Counter : Tally, Behaviour {
        void onZoneEnter(Collider&) override { ++enters; }
    };
    World w;
    SceneObject& z = zone(w, "zone", {}, {2, 2, 2});
    auto& first = z.add<Counter>();
    auto& log = z.add<Recorder>();
    auto& second = z.add<Counter>();
    SceneObject& bus = kinematicBox(w, "bus", {5, 0, 0});
    run(w, 2);
    bus.transform().setPosition({});
    run(w, 1);
    EXPECT_EQ(first.enters, 1);
    EXPECT_EQ(second.enters, 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"enter bus"});
}

TEST(PhysicsCollisions, BeginReachesBothObjects) {
    World w;
    SceneObject& floor = place(w, "floor", {0, -0.5f, 0});
    floor.add<BoxCollider>(Vec3{10, 1, 10});
    auto& floorLog = floor.add<Recorder>();
    SceneObject& crate = place(w, "crate", {0, 2.5f, 0});
    crate.add<BoxCollider>(Vec3::one());
    crate.add<RigidBody>();
    auto& crateLog = crate.add<Recorder>();
    run(w, 100);
    EXPECT_EQ(crateLog.events, std::vector<std::string>{"begin floor"});
    EXPECT_EQ(floorLog.events, std::vector<std::string>{"begin crate"});
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the floor
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    const Collision& hit = crateLog.collisions[0];
    EXPECT_EQ(hit.collider, floor.get<BoxCollider>());
    EXPECT_LT(hit.relativeVelocity.y, -5.0f);  // about √(2·9.81·2)
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.1f);
    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_GT(floorLog.collisions[0].relativeVelocity.y, 5.0f);
    EXPECT_LT(floorLog.collisions[0].contacts[0].normal.y, -0.9f);
}

// A bus-like body: the rigid body on the root, its colliders on children. Contacts name the
// child collider that touched; the root's pose is written back and carries the children.
TEST(PhysicsCollisions, BodyWithCollidersOnChildren) {
    World w;
    SceneObject& floor = place(w, "floor", {0, -0.5f, 0});
    floor.add<BoxCollider>(Vec3{10, 1, 10});
    auto& floorLog = floor.add<Recorder>();
    SceneObject& bus = place(w, "bus", {0, 3, 0});
    auto& rb = bus.add<RigidBody>();
    rb.freezeRotation = true;
    SceneObject& roof = w.create("roof", &bus);
    roof.transform().setLocalPosition({0, 1, 0});
    roof.add<BoxCollider>(Vec3{2, 0.2f, 4});
    SceneObject& chassis = w.create("chassis", &bus);
    chassis.add<BoxCollider>(Vec3{2, 1, 4});
    run(w, 100);
    EXPECT_EQ(floorLog.events, std::vector<std::string>{"begin chassis"});
    EXPECT_NEAR(bus.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(roof.transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(Quat::angle(bus.transform().rotation(), Quat::identity()), 0, 0.01f);

    // Scene code moving a dynamic body teleports it.
    bus.transform().setPosition({20, 5, 0});
    run(w, 1);
    EXPECT_NEAR(bus.transform().position().x, 20, 1e-3f);
    EXPECT_GT(bus.transform().position().y, 4.9f);
    EXPECT_EQ(w.physics().raycast({20, 10, 0}, {0, -1, 0}, 20, ~0u)->collider, roof.get<BoxCollider>());
    EXPECT_EQ(w.physics().raycast({20, 10, 0}, {0, -1, 0}, 20, ~0u, &rb), std::nullopt);  // passes through
}

TEST(PhysicsCollisions, HiddenOrDisabledFloorLetsThingsFallThrough) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        World w;
        SceneObject& floor = place(w, "floor", {0, -0.5f, 0});
        auto& collider = floor.add<BoxCollider>(Vec3{10, 1, 10});
        if (hide) floor.setShown(false);
        else collider.setEnabled(false);
        SceneObject& crate = place(w, "crate", {0, 1, 0});
        crate.add<SphereCollider>(0.5f);
        crate.add<RigidBody>();
        auto& log = crate.add<Recorder>();
        run(w, 50);
        EXPECT_TRUE(log.events.empty());
        EXPECT_LT(crate.transform().position().y, -2.0f);
    }
}

// Engine-style drag over one second from 10 m/s, gravity off.
TEST(PhysicsDrag, SlowsADynamicBody) {
    struct Case {
        float drag, speedAfter1s, tolerance, maxTravel;
    };
    for (const Case& c : {Case{0.05f, 9.51f, 0.01f, 10}, Case{5, 0.05f, 0.005f, 1.8f}, Case{100, 0, 1e-6f, 1e-6f}}) {
        SCOPED_TRACE(c.drag);
        World w;
        SceneObject& bus = place(w, "bus", {});
        bus.add<SphereCollider>(0.5f);
        auto& rb = body(bus, false);
        rb.drag = c.drag;
        rb.setVelocity({10, 0, 0});
        run(w, 50);
        EXPECT_NEAR(rb.velocity().length(), c.speedAfter1s, c.tolerance);
        EXPECT_LE(bus.transform().position().x, c.maxTravel);
        EXPECT_NEAR(bus.transform().position().y, 0, 1e-5f);
    }
}

// A crate resting on a floor sleeps, and each of these wakes it; a change far off does not.
TEST(PhysicsSleep, ARestingBodySleepsUntilSomethingItCouldMeetChanges) {
    struct Case {
        const char* name;
        std::function<void(World&, SceneObject& crate)> change;
        bool wakes;
        std::function<void(SceneObject& crate, const Recorder& gate)> then;  // a second later
    };
    const Case cases[] = {
        {"its floor hidden", [](World& w, SceneObject&) { w.find("floor")->setShown(false); }, true,
         [](SceneObject& crate, const Recorder&) { EXPECT_LT(crate.transform().position().y, 0); }},
        {"pushed", [](World&, SceneObject& c) { c.get<RigidBody>()->setVelocity({1, 0, 0}); }, true, nullptr},
        {"moved by the scene", [](World&, SceneObject& c) { c.transform().setPosition({0, 2, 0}); }, true, nullptr},
        {"a kinematic box beside it", [](World& w, SceneObject&) { kinematicBox(w, "pusher", {0.9f, 0.5f, 0}); }, true, nullptr},
        {"a zone shown round it", [](World& w, SceneObject&) { w.find("gate")->setShown(true); }, true,
         [](SceneObject&, const Recorder& gate) { EXPECT_EQ(runs(gate.events).front(), "enter crate"); }},
        {"a wall moved far off", [](World& w, SceneObject&) { w.find("wall")->transform().setPosition({40, 1, 0}); }, false,
         [](SceneObject& crate, const Recorder&) { EXPECT_TRUE(crate.get<RigidBody>()->asleep()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        place(w, "floor", {0, -0.5f, 0}).add<BoxCollider>(Vec3{10, 1, 10});
        place(w, "wall", {30, 1, 0}).add<BoxCollider>(Vec3{1, 2, 1});
        SceneObject& gate = zone(w, "gate", {0, 0.5f, 0}, {3, 3, 3});
        auto& heard = gate.add<Recorder>();
        gate.setShown(false);
        SceneObject& crate = place(w, "crate", {0, 0.5f, 0});
        crate.add<BoxCollider>(Vec3::one());
        auto& rb = crate.add<RigidBody>();
        run(w, 150);
        ASSERT_TRUE(rb.asleep());
        c.change(w, crate);
        run(w, 1);
        EXPECT_EQ(rb.asleep(), !c.wakes);
        run(w, 50);
        if (c.then) c.then(crate, heard);
    }
}

TEST(PhysicsSimulate, NoStepsWhileGameTimeStands) {
    World w;
    SceneObject& ball = place(w, "ball", {0, 10, 0});
    ball.add<SphereCollider>(0.5f);
    ball.add<RigidBody>();
    w.setTimeScale(0);
    run(w, 20);
    EXPECT_EQ(ball.transform().position().y, 10);
    w.setTimeScale(1);
    run(w, 20);
    EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

// Walls along +Z: 'near' (layer 3) at 5 m, a pole's child (layer 5) at 7 m, 'far' (layer 8) at
// 10 m, and a zone (layer 3) at 2 m that rays never hit.
TEST(PhysicsRaycast, HitsOnlyMaskedLayersWithinLength) {
    World w;
    auto wall = [&](const std::string& name, float z, int layer) -> SceneObject& {
        SceneObject& o = place(w, name, {0, 0, z});
        o.add<BoxCollider>(Vec3{4, 4, 0.2f});
        o.setLayer(layer);
        return o;
    };
    SceneObject& nearWall = wall("near", 5, 3);
    wall("far", 10, 8);
    SceneObject& gate = zone(w, "gate", {0, 0, 2}, {4, 4, 0.2f});
    gate.setLayer(3);
    SceneObject& ball = place(w, "ball", {0, 0, 15});  // radius 0.5 at scale 2
    ball.add<SphereCollider>(0.5f);
    ball.transform().setLocalScale({2, 2, 2});
    ball.setLayer(9);
    SceneObject& pill = place(w, "pill", {0, 0, 20});  // lying along Z: its cap faces the ray
    pill.add<CapsuleCollider>(0.5f, 3);
    pill.transform().setAngles({90, 0, 0});
    pill.setLayer(10);
    SceneObject& pole = kinematicBox(w, "pole", {0, 0, 7});
    pole.get<BoxCollider>()->setCenter({0, 10, 0});  // out of the ray's way
    SceneObject& arm = w.create("arm", &pole);
    arm.transform().setLocalPosition({0, 0, 0});
    arm.add<BoxCollider>(Vec3{1, 1, 1});
    arm.setLayer(5);
    w.frame(kStep);

    struct Case {
        uint32_t mask;
        float length;
        const char* hit;
        float distance;
    };
    for (const Case& c : {Case{1u << 3, 20, "near", 4.9f}, Case{1u << 8, 20, "far", 9.9f},
                          Case{1u << 5, 20, "arm", 6.5f}, Case{1u << 9, 30, "ball", 14},
                          Case{1u << 10, 30, "pill", 18.5f}, Case{(1u << 3) | (1u << 8), 20, "near", 4.9f},
                          Case{1u << 0, 20, nullptr, 0}, Case{1u << 8, 9.5f, nullptr, 0},
                          Case{~0u, 4.5f, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " length " << c.length);
        auto hit = w.physics().raycast({0, 0, 0}, {0, 0, 2}, c.length, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->object().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
    EXPECT_EQ(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << 3)->collider, nearWall.get<BoxCollider>());
    nearWall.setShown(false);
    w.frame(kStep);
    EXPECT_EQ(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << 3), std::nullopt);
}

// Two floors sharing a top face, and a cart on wheels level with them, tie for a ray coming down
// where they overlap: the one made first answers, whichever way round they lie.
TEST(PhysicsRaycast, TiesGoToTheColliderMadeFirst) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left made first" : "right made first");
        World w;
        const char* first = leftFirst ? "left" : "right";
        const char* second = leftFirst ? "right" : "left";
        place(w, first, {leftFirst ? -1.5f : 1.5f, 0, 0}).add<BoxCollider>(Vec3{4, 1, 4});
        place(w, second, {leftFirst ? 1.5f : -1.5f, 0, 0}).add<BoxCollider>(Vec3{4, 1, 4});
        kinematicBox(w, "cart", {0, 0, 0});
        w.frame(kStep);
        for (float x : {-0.4f, 0.0f, 0.4f}) {
            auto hit = w.physics().raycast({x, 5, 0.3f}, {0, -1, 0}, 10, ~0u);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->object().name(), first);
            EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
        }
    }
}

// A row of posts, moved out of the ray's way one frame after another, more of them than stay
// filed where they stood: the ray finds the next in the row each time.
TEST(PhysicsRaycast, SeesFixedCollidersMovedOneAfterAnother) {
    World w;
    std::vector<SceneObject*> posts;
    for (int i = 0; i < 24; ++i) {
        posts.push_back(&place(w, "post" + std::to_string(i), {0, 0, 3.0f * i + 2}));
        posts.back()->add<BoxCollider>(Vec3{1, 1, 1});
    }
    for (int i = 0; i < 24; ++i) {
        w.frame(kStep);
        auto hit = w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), "post" + std::to_string(i));
        posts[i]->transform().translate({5, 0, 0});
    }
    w.frame(kStep);
    EXPECT_EQ(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, ~0u), std::nullopt);
    EXPECT_EQ(w.physics().raycast({5, 0, 0}, {0, 0, 1}, 100, ~0u)->collider->object().name(), "post0");
}

// A falling ball is where the last step left it, also for a ray cast before the next one.
TEST(PhysicsRaycast, SeesBodiesWhereTheStepLeftThem) {
    World w;
    SceneObject& ball = place(w, "ball", {0, 10, 0});
    ball.add<SphereCollider>(0.1f);
    ball.add<RigidBody>();
    for (int i = 0; i < 40; ++i) {
        w.frame(kStep);
        const float y = ball.transform().position().y;
        auto hit = w.physics().raycast({-5, y, 0}, {1, 0, 0}, 10, ~0u);
        ASSERT_TRUE(hit) << "frame " << i;
        EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
    }
}

// Rays enter shapes from outside only: a camera standing inside a wall still sees out.
TEST(PhysicsRaycast, StartingInsideAColliderMissesIt) {
    World w;
    place(w, "wall", {}).add<BoxCollider>(Vec3{4, 4, 4});
    place(w, "ball", {0, 0, 1}).add<SphereCollider>(3.0f);
    place(w, "pill", {0, 0, -1}).add<CapsuleCollider>(1.0f, 6);
    SceneObject& back = place(w, "back", {0, 0, 10});
    back.add<BoxCollider>(Vec3{4, 4, 1});
    auto hit = w.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, back.get<BoxCollider>());
}

// A ray from nowhere (a camera whose target went to NaN, say) hits nothing.
TEST(PhysicsRaycast, FromNowhereHitsNothing) {
    World w;
    place(w, "wall", {0, 0, 5}).add<BoxCollider>(Vec3{4, 4, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN(), far = std::numeric_limits<float>::infinity();
    for (Vec3 from : {Vec3{nan, 0, 0}, Vec3{0, nan, 0}, Vec3{far, 0, 0}})
        EXPECT_EQ(w.physics().raycast(from, {0.1f, 0, 1}, 20, ~0u), std::nullopt);
    EXPECT_TRUE(w.physics().raycast({0, 0, 0}, {0.1f, 0, 1}, 20, ~0u));
}

// Bodies and colliders come and go during play: a body added to a resting collider starts to
// fall, a destroyed child collider leaves its body, a destroyed body leaves its zone silently.
TEST(PhysicsLifetime, PartsAndBodiesComingAndGoing) {
    World w;
    SceneObject& z = zone(w, "zone", {0, 10, 0}, {20, 20, 20});
    auto& zoneLog = z.add<Recorder>();
    SceneObject& bus = place(w, "bus", {0, 5, 0});
    bus.add<BoxCollider>(Vec3{2, 1, 4});  // collider first, body added later
    SceneObject& roof = w.create("roof", &bus);
    roof.transform().setLocalPosition({0, 1, 0});
    roof.add<BoxCollider>(Vec3{2, 0.2f, 4});
    run(w, 5);
    EXPECT_EQ(bus.transform().position().y, 5);  // static so far: no zone event either
    EXPECT_TRUE(zoneLog.events.empty());

    bus.add<RigidBody>().useGravity = false;
    run(w, 2);
    EXPECT_EQ(runs(zoneLog.events), (std::vector<std::string>{"enter bus", "enter roof", "stay bus", "stay roof"}));
    EXPECT_EQ(w.physics().raycast({0, 10, 0}, {0, -1, 0}, 20, ~0u)->collider, roof.get<BoxCollider>());

    w.destroy(roof);
    run(w, 2);
    auto below = w.physics().raycast({0, 10, 0}, {0, -1, 0}, 20, ~0u);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->collider, bus.get<BoxCollider>());
    EXPECT_NEAR(below->distance, 4.5f, 1e-3f);

    size_t heard = zoneLog.events.size();
    w.destroy(bus);
    run(w, 3);
    EXPECT_EQ(zoneLog.events.size(), heard);  // out at once: no stay, no leave
    EXPECT_EQ(w.physics().raycast({0, 10, 0}, {0, -1, 0}, 20, ~0u), std::nullopt);
}

// The physics world keeps what it worked out for colliders that did not change; every change to
// what a collider's place and shape depend on must still reach the next step's rays.
TEST(PhysicsRaycast, SeesEveryChangeToAColliderItsObjectOrItsAncestors) {
    World w;
    SceneObject& shelf = place(w, "shelf", {0, 0, 5});
    SceneObject& crate = w.create("crate", &shelf);
    auto& box = crate.add<BoxCollider>(Vec3{2, 2, 2});
    place(w, "post", {20, 0, 5}).add<BoxCollider>(Vec3{1, 1, 1});  // off the ray
    auto distance = [&] {
        w.frame(kStep);
        auto hit = w.physics().raycast({0, 0, 0}, {0, 0, 1}, 50, ~0u);
        return hit ? hit->distance : -1.0f;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;  // -1: no hit
    };
    for (const Case& c : std::vector<Case>{
             {"as built", [] {}, 4},
             {"parent moved aside", [&] { shelf.transform().translate({5, 0, 0}); }, -1},
             {"disabled aside", [&] { box.setEnabled(false); }, -1},
             {"enabled aside", [&] { box.setEnabled(true); }, -1},
             {"parent moved back", [&] { shelf.transform().translate({-5, 0, 0}); }, 4},
             {"parent moved", [&] { shelf.transform().translate({0, 0, 3}); }, 7},
             {"disabled", [&] { box.setEnabled(false); }, -1},
             {"parent moved while disabled", [&] { shelf.transform().translate({0, 0, 1}); }, -1},
             {"enabled again", [&] { box.setEnabled(true); }, 8},
             {"parent hidden", [&] { shelf.setShown(false); }, -1},
             {"parent moved while hidden", [&] { shelf.transform().translate({0, 0, -2}); }, -1},
             {"parent shown again", [&] { shelf.setShown(true); }, 6},
             {"parent hidden again", [&] { shelf.setShown(false); }, -1},
             {"grown while hidden", [&] { box.setSize({2, 2, 4}); }, -1},
             {"shown grown", [&] { shelf.setShown(true); }, 5},
             {"grown", [&] { box.setSize({2, 2, 4}); }, 5},
             {"centre moved", [&] { box.setCenter({0, 0, 1}); }, 6},
             {"parent scaled", [&] { shelf.transform().setLocalScale({1, 1, 0.5f}); }, 6.5f},
             {"made a zone", [&] { box.setTrigger(true); }, -1},
             {"solid again", [&] { box.setTrigger(false); }, 6.5f},
             {"carried by a body", [&] { body(shelf, true); }, 6.5f},
             {"body moved", [&] { shelf.transform().translate({0, 0, 1}); }, 7.5f},
             {"body taken off", [&] { shelf.remove(*shelf.get<RigidBody>()); }, 7.5f},
             {"moved under a new parent", [&] { crate.transform().setParent(&place(w, "cart", {0, 0, 20}), false); }, 19},
         }) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NEAR(distance(), c.distance, 1e-3f);
    }
}

// A moving body writes its pose back each step, which carries its parts without reading them
// again; scene code changing a part between steps must still reach the next step's rays.
TEST(PhysicsRaycast, SeesPartsOfAMovingBodyChangedBetweenItsSteps) {
    World w;
    SceneObject& cart = place(w, "cart", {});
    auto& rb = body(cart, false);
    SceneObject& plank = w.create("plank", &cart);
    auto& box = plank.add<BoxCollider>(Vec3::one());
    SceneObject& trolley = place(w, "trolley", {0, 0, 50});
    auto& parked = body(trolley, true);
    run(w, 1);
    rb.setVelocity({2, 0, 0});
    // What a ray straight down at this place on the cart meets: 0 none, 1 the plank.
    auto below = [&](Vec3 onCart, const RigidBody* ignore = nullptr) {
        auto hit = w.physics().raycast(cart.transform().position() + onCart + Vec3{0, 5, 0}, {0, -1, 0}, 10, ~0u, ignore);
        return hit && hit->collider == &box ? 1 : 0;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec3 at;  // on the cart
        int hit;
    };
    for (const Case& c : std::vector<Case>{
             {"carried", [] {}, {}, 1},
             {"moved on the cart", [&] { plank.transform().setLocalPosition({0, 0, 3}); }, {0, 0, 3}, 1},
             {"left its old place", [] {}, {}, 0},
             {"hidden", [&] { plank.setShown(false); }, {0, 0, 3}, 0},
             {"moved while hidden", [&] { plank.transform().setLocalPosition({0, 0, -3}); }, {0, 0, -3}, 0},
             {"shown where it was moved", [&] { plank.setShown(true); }, {0, 0, -3}, 1},
             {"grown", [&] { box.setSize({5, 1, 1}); }, {2, 0, -3}, 1},
             {"turned", [&] { plank.transform().setLocalAngles({0, 90, 0}); }, {0, 0, -5}, 1},
         }) {
        SCOPED_TRACE(c.what);
        c.change();
        w.frame(kStep);
        EXPECT_EQ(below(c.at), c.hit);
    }
    // Moved to another body: found on it, and passed through with it.
    plank.transform().setParent(&trolley, false);
    w.frame(kStep);
    EXPECT_EQ(below({0, 0, -5}), 0);
    auto onTrolley = w.physics().raycast({0, 5, 45}, {0, -1, 0}, 10, ~0u);
    ASSERT_TRUE(onTrolley);
    EXPECT_EQ(onTrolley->collider, &box);
    EXPECT_EQ(w.physics().raycast({0, 5, 45}, {0, -1, 0}, 10, ~0u, &parked), std::nullopt);
    EXPECT_NE(w.physics().raycast({0, 5, 45}, {0, -1, 0}, 10, ~0u, &rb), std::nullopt);
}

// A zone riding a moving body goes where the body goes, and enters what it reaches there.
TEST(PhysicsZones, AZoneOnAMovingBodyEntersWhatItReaches) {
    World w;
    SceneObject& cart = place(w, "cart", {});
    auto& rb = body(cart, false);
    SceneObject& sensor = w.create("sensor", &cart);
    sensor.transform().setLocalPosition({1, 0, 0});
    sensor.add<BoxCollider>(Vec3::one(), true);
    auto& log = sensor.add<Recorder>();
    place(w, "post", {5, 0, 0}).add<BoxCollider>(Vec3::one());
    run(w, 1);
    rb.setVelocity({5, 0, 0});
    run(w, 40);
    ASSERT_EQ(log.enterX.size(), 1u);
    // The sensor's side meets the post's once the sensor's middle is a metre short of it.
    EXPECT_NEAR(log.enterX[0], 4, 0.1f + 5 * kStep);
}
