/*
 * Drives a four-wheeled bus through simulated frames and checks its speed, heading, gears, wheel
 * contact and drawn wheels, first on a bare ground box and then in the loaded play scene. SetUp
 * builds the ground, the bus and its control buttons, then lets the springs settle, so a fixture
 * test starts from a bus at rest. A test sets a throttle, steering or button, advances time with
 * run(), and reads the outcome from the car, the body or the transforms. Input stays held across
 * runs until the test changes it. The scene tests go through openLevelFour and have to wait for
 * the instruction card and call startOk before the bus may move.
 */
#include "platform/packages/VehicleDriving.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../core/CoreKit.hpp"
#include "levels/GameManager.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

using zb::Vec3;

// Half of the 2.6-high box, because the ground's top face lies at y = 0 (centre -0.5, thickness
// 1). A body resting above this height is being carried by its springs.
constexpr float kRestHeight = 1.3f;  // the body's box touches the ground at this height

// A bus-sized car on a large ground box, with its driving controls canvas on.
struct VehicleDrivingTest : ::testing::Test {
    // Declared ahead of bus and body because their initialisers create objects in it, and members
    // are initialised in declaration order.
    zb::World world;
    zb::SceneObject& bus = world.create("Bus");
    zb::RigidBody& body = bus.add<zb::RigidBody>();
    zb::VehicleDriving* car = nullptr;
    zb::Canvas* controls = nullptr;
    zb::Button *accelerate = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;

    void SetUp() override {
        zb::SceneObject& ground = world.create("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.add<zb::BoxCollider>(Vec3{400, 1, 400});

        bus.transform().setPosition({0, kRestHeight, 0});
        bus.add<zb::BoxCollider>(Vec3{2.5f, 2 * kRestHeight, 8});
        body.mass = 1500;
        body.drag = 0.05f;
        // The spellings differ on purpose of the check: wheelsOnGround() has to reach 4 with these
        // names, while mud1, placed at the same height, must not count.
        const char* names[] = {"wheelFL", "wheelFR", "WheelRL", "rearWheelR"};
        const Vec3 at[] = {{-1.15f, -0.85f, 2.6f}, {1.15f, -0.85f, 2.6f}, {-1.15f, -0.85f, -2.6f}, {1.15f, -0.85f, -2.6f}};
        for (int i = 0; i < 4; ++i) world.create(names[i], &bus).transform().setLocalPosition(at[i]);
        world.create("mud1", &bus).transform().setLocalPosition({1.27f, -0.85f, 0});  // not a wheel

        zb::SceneObject& canvas = world.create("vehicleControlsCanvas");
        controls = &canvas.add<zb::Canvas>();
        accelerate = &world.create("accelerate", &canvas).add<zb::Button>();
        brake = &world.create("brake", &canvas).add<zb::Button>();
        left = &world.create("steerLeft", &canvas).add<zb::Button>();
        right = &world.create("steerRight", &canvas).add<zb::Button>();

        // The references below are filled in before run(1) steps the first frame.
        car = &bus.add<zb::VehicleDriving>();
        car->controls = *controls;
        car->accelerateButton = *accelerate;
        car->brakeButton = *brake;
        car->steerLeftButton = *left;
        car->steerRightButton = *right;
        run(1);  // settle on the springs
    }

    // Rounds instead of truncating, so 2.0f / 60 gives 2 frames even if the float product lands
    // just under 2.
    void run(float seconds) { runFrames(world, static_cast<int>(std::lround(seconds * 60))); }
    Vec3 at() const { return bus.transform().position(); }
    Vec3 facing() const { return bus.transform().forward(); }
    // Degrees from +Z towards +X: facing +X gives 90, facing -X gives -90. It wraps at 180, so a
    // test that checks the sign has to stop before the bus has turned half a circle.
    float heading() const { return std::atan2(facing().x, facing().z) * 57.29578f; }  // + is right
};

TEST_F(VehicleDrivingTest, StandsOnItsWheelsAndFullThrottleDrivesAlongItsFacingUpright) {
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_GT(at().y, kRestHeight + 0.05f) << "the springs hold the body off the ground";
    EXPECT_LT(at().y, kRestHeight + 0.5f);

    // Turned off the world axes, so that driving along the bus's facing cannot be mistaken for
    // driving along +Z.
    bus.transform().setAngles({0, 30, 0});
    run(0.5f);
    const Vec3 start = at(), facingAtStart = facing();
    world.input().setDrive(1, 0);
    run(6);

    const Vec3 moved = at() - start;
    const float along = moved.dot(facingAtStart);
    EXPECT_GT(along, 30) << "about 4.5 m/s² at first, capped by each gear";
    // The vector (z, 0, -x) is the facing turned a quarter to the right, so the dot product is the
    // sideways drift. After 30 m along, up to 1.5 m of it is allowed.
    EXPECT_LT(std::fabs(moved.dot(Vec3{facingAtStart.z, 0, -facingAtStart.x})), 0.05f * along) << "no drift sideways";
    EXPECT_GT(bus.transform().up().y, 0.99f);
    EXPECT_NEAR(heading(), 30, 1);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_GT(car->gear(), 1) << "the automatic gearbox shifted up";
    EXPECT_LE(car->forwardSpeed(), car->maxSpeed + 0.5f);

    // Letting go, it rolls to a stop; a backward throttle brakes, then reverses.
    world.input().setDrive(-1, 0);
    // Three seconds have to cover both the braking from forward speed and the start backwards,
    // since the next check wants a negative speed.
    run(3);
    EXPECT_LT(car->forwardSpeed(), 0) << "reversing";
    // reverseSpeed is a positive size, so it is negated to bound the signed forward speed from
    // below.
    EXPECT_GE(car->forwardSpeed(), -car->reverseSpeed - 0.5f);
}

TEST_F(VehicleDrivingTest, AParkedBusSleepsOnItsWheelsUntilTheThrottleWakesIt) {
    run(3);
    ASSERT_TRUE(body.asleep());
    const Vec3 parked = at();
    run(1);
    // Compared exactly, not within a tolerance: a sleeping body is not moved at all, so even a
    // tiny creep fails here.
    EXPECT_EQ(at(), parked);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_GT(parked.y, kRestHeight + 0.05f) << "asleep on its springs, not sunk";

    world.input().setDrive(1, 0);
    run(2);
    EXPECT_FALSE(body.asleep());
    EXPECT_GT((at() - parked).dot(facing()), 3);
}

// The wheels are drawn where their tyres meet the ground, the front ones turned by the steering,
// and follow each change: a turn, its centring, the ground dropping away beneath them.
TEST_F(VehicleDrivingTest, TheWheelsAreDrawnWhereTheTyresTouchAndTurnWithTheSteering) {
    const zb::Transform& front = world.find("wheelFL")->transform();
    const zb::Transform& rear = world.find("WheelRL")->transform();
    // The height SetUp gave the wheel nodes. A drawn wheel hangs below it by the spring's
    // extension: part of suspensionTravel under load, the whole of it with no ground in reach.
    const float restY = -0.85f;
    EXPECT_LT(front.localPosition().y, restY) << "the springs are loaded: the tyre is below its rest";
    EXPECT_GT(front.localPosition().y, restY - car->suspensionTravel);

    world.input().setDrive(0.2f, 1);
    run(0.5f);
    // The wheel's forward in the bus's own space, so the bus's own turning does not enter into it.
    // Its x is the sine of the steering angle, so 0.2 asks for a little over 11 degrees.
    const Vec3 aim = front.localRotation() * Vec3::forward();
    EXPECT_GT(aim.x, 0.2f) << "turned right";
    EXPECT_EQ(rear.localRotation() * Vec3::forward(), Vec3::forward()) << "the rear wheels do not steer";

    world.input().setDrive(0, 0);
    run(1);
    EXPECT_LT(zb::Quat::angle(front.localRotation(), zb::Quat::identity()), 0.01f) << "centred again";

    // From 30 up, two frames of falling leave the ground far beyond the wheels' reach, so the
    // wheels must drop to full travel at once.
    bus.transform().setPosition({0, 30, 0});
    run(2.0f / 60);
    EXPECT_NEAR(front.localPosition().y, restY - car->suspensionTravel, 1e-4f) << "hanging at full travel";
    EXPECT_NEAR(rear.localPosition().y, restY - car->suspensionTravel, 1e-4f);
}

struct SteerCase {
    const char* name;
    float steering;  // the keys', gamepad's or script's
    // "right" or "left" is held down for the whole run; an empty name presses nothing.
    const char* button;
    zb::VehicleDriving::MobileInput mode;
    // Zero means the bus must keep straight on, whatever is pressed.
    int turn;  // sign of the heading change: + right
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VehicleSteeringTest : public VehicleDrivingTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteeringTest, TurnsTheWayItIsSteered) {
    const SteerCase& c = GetParam();
    // A static that outlives the world, so the mode is set here for the case at hand and not taken
    // from whatever ran before.
    zb::VehicleDriving::mobileInput = c.mode;
    if (std::string(c.button) == "right") right->setPressed(true);
    if (std::string(c.button) == "left") left->setPressed(true);
    world.input().setDrive(1, c.steering);
    run(4);
    const float turned = heading();
    if (c.turn == 0) {
        EXPECT_NEAR(turned, 0, 1);
        EXPECT_NEAR(at().x, 0, 0.2f);
    } else {
        // Multiplying by the sign lets one bound serve both directions: a left turn to -50 times
        // -1 gives 50, which passes, while a turn the wrong way comes out negative.
        EXPECT_GT(turned * static_cast<float>(c.turn), 30) << "heading " << turned;
        EXPECT_GT(at().x * static_cast<float>(c.turn), 3) << "x " << at().x;
    }
    EXPECT_GT(bus.transform().up().y, 0.97f) << "it does not roll over in the turn";
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

using Mode = zb::VehicleDriving::MobileInput;
// The keys must steer beside the touch buttons, and a held button must do nothing in the other two
// modes. The last case sets the two against each other: steering -1 with the right button down
// must still go left. The lambda's result becomes part of the test's name, so the names have to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, VehicleSteeringTest,
                         ::testing::Values(SteerCase{"KeysRight", 1, "", Mode::TouchButtons, +1},
                                           SteerCase{"KeysLeft", -1, "", Mode::TouchButtons, -1},
                                           SteerCase{"ButtonRight", 0, "right", Mode::TouchButtons, +1},
                                           SteerCase{"ButtonLeft", 0, "left", Mode::TouchButtons, -1},
                                           SteerCase{"WheelHidesTheButtons", 0, "right", Mode::SteeringWheel, 0},
                                           SteerCase{"TiltIgnoresButtons", 0, "right", Mode::Tilt, 0},
                                           SteerCase{"TiltSteersLeft", -1, "right", Mode::Tilt, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDrivingTest, TakesNoInputWhileItsControlsCanvasIsOff) {
    controls->setEnabled(false);
    world.input().setDrive(1, 1);
    // The pedal is held as well as the keys, so both ways in have to be shut off by the canvas.
    accelerate->setPressed(true);
    const Vec3 start = at();
    run(2);
    EXPECT_EQ(car->throttle(), 0);
    EXPECT_EQ(car->steering(), 0);
    EXPECT_LT(Vec3::distance(at(), start), 0.05f);

    // Nothing is pressed anew here: the drive and the pedal are still held from before and must
    // take effect again by themselves.
    controls->setEnabled(true);
    run(2);
    EXPECT_GT(Vec3::distance(at(), start), 2);
    // Switched off while moving, it coasts with nothing held.
    controls->setEnabled(false);
    run(0.1f);
    EXPECT_EQ(car->throttle(), 0);
}

TEST_F(VehicleDrivingTest, PedalButtonsDriveAndBrake) {
    accelerate->setPressed(true);
    run(3);
    const float speed = car->forwardSpeed();
    EXPECT_GT(speed, 5);
    accelerate->setPressed(false);
    brake->setPressed(true);
    run(0.5f);
    // Half a second at 10 m/s² takes off about 5 m/s; asking for 4 leaves a margin.
    EXPECT_LT(car->forwardSpeed(), speed - 4) << "about 10 m/s² of braking";
}

TEST_F(VehicleDrivingTest, DragSlowsAndHoldsTheBus) {
    world.input().setDrive(1, 0);
    run(4);
    ASSERT_GT(car->forwardSpeed(), 8);
    // Changed on the moving body with the throttle still held, so the car has to obey the new drag
    // without being set up again.
    body.drag = 5;
    run(1);
    EXPECT_LT(car->forwardSpeed(), 3) << "5 slows hard, even at full throttle";
    body.drag = 100;
    run(0.5f);
    // Taken half a second after the change, so that the last of the bus's motion is not counted as
    // slipping.
    const Vec3 held = at();
    run(2);
    EXPECT_LT(Vec3::distance(at(), held), 0.15f) << "100 holds it, throttle or not";
    EXPECT_NEAR(at().y, held.y, 0.01f) << "up on its springs, not sunk onto its belly";
    EXPECT_GT(bus.transform().up().y, 0.99f);
    body.drag = 0.05f;
    run(2);
    EXPECT_GT(Vec3::distance(at(), held), 2) << "and it drives on once let go";
}

TEST_F(VehicleDrivingTest, WheelRaysPassThroughTriggerZones) {
    const float height = at().y;
    // A zone filling the space between the wheels and the ground, as a bus stop's pad does.
    zb::SceneObject& stop = world.create("KidPick");
    // Centre 0.5 and height 1 fill y from 0 to 1. A ray that took the zone for ground would push
    // the bus up, which the height check shows.
    stop.transform().setPosition({0, 0.5f, 0});
    stop.add<zb::BoxCollider>(Vec3{10, 1, 12}, true);
    // And one on the bus itself, as its crash sensor.
    world.create("sensor", &bus).add<zb::BoxCollider>(Vec3{3, 3, 9}, true);
    run(2);
    EXPECT_NEAR(at().y, height, 0.01f);
    world.input().setDrive(1, 0);
    run(3);
    // The zone ends at z = 6. With the bus at 10, even the rear wheels, 2.6 behind, are out of it,
    // so the height is compared after leaving the zone too.
    EXPECT_GT(at().z, 10);
    EXPECT_NEAR(at().y, height, 0.05f);
}

// The wheels' rays are cast together, from inside the bus's own box: they find to the bit what
// each finds alone passing the bus, over a kerb, a tilted plank and a loose crate as it drives.
TEST_F(VehicleDrivingTest, WheelRaysCastTogetherFindWhatEachFindsAlone) {
    // Spans x from 0.85 to 2.35 and z from -7 to 23, so it lies under the right wheels from the
    // start, while the plank and the crate wait ahead of the left ones.
    zb::SceneObject& kerb = world.create("kerb");
    kerb.transform().setPosition({1.6f, 0.05f, 8});
    kerb.add<zb::BoxCollider>(Vec3{1.5f, 0.1f, 30});
    zb::SceneObject& plank = world.create("plank");
    plank.transform().setPosition({-1.2f, 0.05f, 5});
    plank.transform().setLocalAngles({8, 20, 0});
    plank.add<zb::BoxCollider>(Vec3{1.2f, 0.1f, 3});
    zb::SceneObject& crate = world.create("crate");
    crate.transform().setPosition({-1.1f, 0.25f, 12});
    crate.add<zb::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    crate.add<zb::RigidBody>().mass = 20;
    // The rest positions from SetUp, which must stay equal to them. They are repeated because the
    // wheel nodes themselves are moved as the springs work.
    const Vec3 wheels[] = {{-1.15f, -0.85f, 2.6f}, {1.15f, -0.85f, 2.6f}, {-1.15f, -0.85f, -2.6f}, {1.15f, -0.85f, -2.6f}};
    // Reaches from a wheel's rest position to the bottom of its tyre at full travel.
    const float length = car->wheelRadius + car->suspensionTravel;
    world.input().setDrive(0.6f, 0.1f);
    std::set<std::string> stoodOn;
    for (int frame = 0; frame < 150; ++frame) {
        run(1.0f / 60);
        std::vector<Vec3> from;
        for (Vec3 w : wheels) from.push_back(bus.transform().transformPoint(w));
        const Vec3 down = -bus.transform().up();
        // Starts with filled entries, so that a miss has to be written as empty by the call; an
        // entry left untouched would show up as a false hit.
        std::vector<std::optional<zb::RayHit>> hits(from.size(), zb::RayHit{});
        // The rays start inside the bus's own box, so its body is passed as the one to ignore.
        world.physics().raycasts(from, down, length, car->groundMask, hits, &body);
        for (size_t k = 0; k < from.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " wheel " << k);
            const auto alone = world.physics().raycast(from[k], down, length, car->groundMask, &body);
            // Fatal on a mismatch, because the checks below read hits[k] whenever the single ray
            // has hit.
            ASSERT_EQ(hits[k].has_value(), alone.has_value());
            if (!alone) continue;
            stoodOn.insert(alone->collider->object().name());
            EXPECT_EQ(hits[k]->collider, alone->collider);
            EXPECT_EQ(hits[k]->distance, alone->distance);
            EXPECT_EQ(hits[k]->point, alone->point);
            EXPECT_EQ(hits[k]->normal, alone->normal);
        }
    }
    EXPECT_EQ(stoodOn.count("Bus"), 0u);
    // Proves that the comparison above really met the ground, the kerb and the tilted plank, and
    // did not pass on flat ground alone.
    for (const char* name : {"ground", "kerb", "plank"}) EXPECT_EQ(stoodOn.count(name), 1u) << name;
}

TEST_F(VehicleDrivingTest, SemiAutomaticGearChangesOnlyOnCommand) {
    car->semiAutoGear = true;
    world.input().setDrive(1, 0);
    run(5);
    EXPECT_EQ(car->gear(), 1);
    // The top speed is shared out over the gears: with a maxSpeed of 25 and 5 gears, first gear
    // would end at 5.
    EXPECT_NEAR(car->forwardSpeed(), car->maxSpeed / static_cast<float>(car->gearCount), 0.5f) << "first gear's top";
    car->gearUp();
    car->gearUp();
    run(4);
    EXPECT_EQ(car->gear(), 3);
    EXPECT_GT(car->forwardSpeed(), 1.5f * car->maxSpeed / static_cast<float>(car->gearCount));
    // Two steps would do from third gear; the other seven check that the gear stops at 1 and does
    // not run below it.
    for (int i = 0; i < 9; ++i) car->gearDown();
    EXPECT_EQ(car->gear(), 1);
}

TEST_F(VehicleDrivingTest, ReportsTheLivePlayerVehicle) {
    EXPECT_EQ(zb::VehicleDriving::active(), car);
    bus.setShown(false);
    EXPECT_EQ(zb::VehicleDriving::active(), nullptr) << "a hidden bus is not being driven";
    bus.setShown(true);
    EXPECT_EQ(zb::VehicleDriving::active(), car);
    // From here on bus, body and car refer to destroyed objects, so only active() may be asked,
    // and it must not hand back the old pointer.
    world.destroy(bus);
    run(0.1f);
    EXPECT_EQ(zb::VehicleDriving::active(), nullptr);
}

// Pointers into the world, which owns both objects. Either may be null if the scene did not load
// or lacks the object, so callers check them first.
struct LevelFour {
    zb::SceneObject* card;
    zb::SceneObject* bus;
};
// The play scene on level 4: its instruction card and its bus.
LevelFour openLevelFour(zb::World& world) {
    // The stored number counts from zero, so 3 opens level 4. It has to be set before the scene
    // loads.
    world.prefs().setInt("Quest", 3);
    if (!world.scenes().loadNow("MainScene")) return {nullptr, nullptr};
    return {world.find("instructionOne"), world.find("Bus")};
}

// The play scene's bus on level 4: held still through the cut-scene, driven by the script's
// throttle and by a finger on the "Go" pedal once the card is confirmed.
TEST(VehicleDrivingScene, TheBusDrivesFromTheDrivingControlsOnLevelFour) {
    zb::World world;
    auto [card, bus] = openLevelFour(world);
    ASSERT_TRUE(card && bus);
    // Held from before the cut-scene, so that it is the confirmed card, and not a new key press,
    // that lets the bus go.
    world.input().setDrive(1, 0);
    runFrames(world, 60);
    const Vec3 start = bus->transform().position();
    // Waits for the card for at most 1200 frames; the assertion after it tells a card that
    // appeared from a wait that ran out.
    for (int i = 0; i < 60 * 20 && !card->shownInHierarchy(); ++i) world.frame(kStep);
    ASSERT_TRUE(card->shownInHierarchy());
    EXPECT_LT(Vec3::distance(bus->transform().position(), start), 0.1f) << "no driving during the cut-scene";
    ASSERT_EQ(zb::VehicleDriving::active(), bus->get<zb::VehicleDriving>());

    world.findComponent<GameManager>()->startOk();
    runFrames(world, 120);
    Vec3 moved = bus->transform().position() - start;
    EXPECT_GT(moved.z, 4) << "forward is +Z at the level's start; a loaded bus pulls away slowly";
    EXPECT_NEAR(moved.x, 0, 0.1f);

    world.input().setDrive(0, 0);
    runFrames(world, 240);
    ASSERT_LT(bus->get<zb::VehicleDriving>()->forwardSpeed(), 5);
    const Vec3 before = bus->transform().position();
    zb::SceneObject* pedal = world.find("vehicleControlsCanvas/accelerate");
    ASSERT_TRUE(pedal);
    const zb::Vec2 finger = pedal->get<zb::UiRect>()->centre();
    // The pointer stays down until the release below, so the pedal is held for the 120 frames
    // between.
    world.input().queuePointer(finger, true);
    runFrames(world, 120);
    world.input().queuePointer(finger, false);
    EXPECT_GT(bus->transform().position().z - before.z, 6) << "the finger on the pedal drives";
    EXPECT_GT(bus->transform().up().y, 0.99f);
}

// Driven flat out to the edge of the town, the bus meets the fence instead of falling off.
TEST(VehicleDrivingScene, TheFenceKeepsTheBusOnTheGround) {
    zb::World world;
    auto [card, bus] = openLevelFour(world);
    ASSERT_TRUE(card && bus);
    for (int i = 0; i < 60 * 20 && !card->shownInHierarchy(); ++i) world.frame(kStep);
    world.findComponent<GameManager>()->startOk();
    world.input().setDrive(1, 0);
    runFrames(world, 60 * 40);
    // The two bounds on z work together: above 150 the bus did reach the edge, below 200 it was
    // stopped there, and the height shows that it did not drop off.
    EXPECT_GT(bus->transform().position().z, 150) << "it got to the edge";
    EXPECT_LT(bus->transform().position().z, 200);
    EXPECT_GT(bus->transform().position().y, 0.5f);
}

}  // namespace
