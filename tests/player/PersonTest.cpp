/*
 * Sends the walker or the bus into tagged goals of a small mission level, then runs game time
 * forward and checks what the entry set off. Each test builds its own world for one level number,
 * adds goals in chain order, since the mission logic takes the next goal by its position, and
 * calls enter, stay or leave by hand. Effects checked before any run call must come from the
 * contact itself, while later ones are bracketed by running to just before and just after their
 * time. The results are read from state shared through the director: the win and damage flags, the
 * panels and buttons, the camera and the bus's drag.
 */
#include "MissionKit.hpp"

#include "platform/packages/Minimap.hpp"

namespace {

// Goals and kids that a step destroys are held by Ref: a destroyed object is freed, so only a
// Ref can tell it is gone.

TEST(PersonCheckPoint, RemovesTheGoalAndShowsTheNextOne) {
    MissionWorld m(4);
    zb::Ref<zb::SceneObject> first = m.goal("CheckPoint1", "CheckPoint");
    zb::SceneObject& second = m.goal("CheckPoint2", "CheckPoint");
    m.enter(m.bus, *first);
    m.run(0.05);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second.shown());
    // Destroying the first goal moves the second from index 1 to index 0, which is why the chain
    // is read by position only after the frames have run.
    EXPECT_EQ(m.goals->child(0), &second);
    m.enter(m.bus, second);  // the last goal: nothing left to show, nothing fails
    m.run(0.05);
    EXPECT_EQ(m.goals->transform().childCount(), 0);
    EXPECT_EQ(m.errors(), 0);
}

// The damage flag stays up once raised, so the test clears it by hand before each contact;
// otherwise the verge's failure would make the later checks pass by themselves.
TEST(PersonHazards, DestroyBusAndHitFailAtOnceDetectATenthLater) {
    MissionWorld m(11);
    zb::Ref<zb::SceneObject> verge = m.goal("Verge", "DestroyBus");
    m.enter(m.bus, *verge);
    EXPECT_TRUE(m.gm.damage);
    EXPECT_TRUE(verge);

    m.gm.damage = false;
    zb::SceneObject& cone = m.w.create("Cone");
    cone.setTag("Hit");
    zb::Collision hit;
    hit.collider = &cone.add<zb::BoxCollider>();
    m.bus.onCollisionBegin(hit);
    EXPECT_TRUE(m.gm.damage);

    m.gm.damage = false;
    // The same collision is sent again with an untagged collider: only the tag separates the wall
    // from the cone, and a plain bump must not fail the level.
    zb::SceneObject& wall = m.w.create("Wall");
    hit.collider = &wall.add<zb::BoxCollider>();
    m.bus.onCollisionBegin(hit);
    EXPECT_FALSE(m.gm.damage);

    // Leaving the sight straight away does not call the failure off. The camera moves back by 1 on
    // the entry, and the damage follows about 0.1 s later, so 0.12 s is run to step just past it.
    float distance = m.camera().distance;
    zb::SceneObject& sight = m.goal("TeacherSight", "Detect");
    m.enter(m.walker, sight);
    m.leave(m.walker, sight);
    EXPECT_FLOAT_EQ(m.camera().distance, distance + 1);
    EXPECT_FALSE(m.gm.damage);
    m.run(0.12);
    EXPECT_TRUE(m.gm.damage);
}

// Stop lengths and the camera's second view, by level.
struct StopCase {
    int level;
    // 0 means the second view is on from the entry, so there is no earlier moment to check.
    double viewFrom;  // seconds into the stop
    double kidShownAt;
    // Counted from the entry to the return of the controls.
    double length;
};

class PersonKidPick : public ::testing::TestWithParam<StopCase> {};

// Checks the state right after the entry, then looks 0.05 s to either side of the stop's turning
// points. The stop object goes before the sequence ends, while the kid and the locked controls
// last until the end.
TEST_P(PersonKidPick, SnapsTheBusShowsTheKidAndHandsTheControlsBack) {
    const StopCase c = GetParam();
    MissionWorld m(c.level);
    zb::Ref<zb::SceneObject> stop = m.goal("BusStop1", "KidPick", {10, 1.3f, 30}, 15);
    zb::SceneObject& next = m.goal("SchoolGate", "finishLine");
    zb::Ref<zb::SceneObject> kid = m.kid("Kid1");
    m.enter(m.bus, *stop);
    // The bus takes over the stop's own placing, z 30 and heading 15, however it drove in.
    EXPECT_NEAR(m.gm.playerCar[0]->transform().position().z, 30, 1e-4);
    EXPECT_NEAR(m.gm.playerCar[0]->transform().angles().y, 15, 1e-3);
    EXPECT_TRUE(next.shown());
    EXPECT_FLOAT_EQ(m.busDrag(), 5);
    EXPECT_FALSE(m.gm.vehicleControlsCanvas->enabled());
    EXPECT_TRUE(m.gm.CutScenePannel->shown());
    EXPECT_FALSE(m.gm.pauseButton->shown());

    // Runs up to a world time, not for a length, so calls must go in rising order. It reads as
    // seconds into the stop because the test runs no time before the entry.
    auto at = [&](double t) { m.run(t - m.w.time().time); };
    if (c.viewFrom > 0) {
        at(c.viewFrom - 0.05);
        EXPECT_EQ(m.camera().Switch, 0);
        // In level 2 this is 0.45 s in: the kid, due at 0, is already out while the camera still
        // holds its first view.
        EXPECT_EQ(kid->shown(), c.kidShownAt < c.viewFrom);
    }
    at(c.viewFrom + 0.05);
    EXPECT_EQ(m.camera().Switch, 2);
    at(c.kidShownAt + 0.05);
    EXPECT_TRUE(kid->shown());
    at(c.length - 0.05);
    EXPECT_FALSE(stop);
    EXPECT_EQ(m.camera().Switch, 2);
    EXPECT_FALSE(m.gm.vehicleControlsCanvas->enabled());
    // For level 2 this is 6.8 s, a little past the length of 6.5, which leaves room for the last
    // step to finish.
    at(c.length + 0.3);
    EXPECT_FALSE(kid);
    EXPECT_EQ(m.camera().Switch, 0);
    // The stop raised the drag to 5 to hold the bus; unless it drops to 0.05 again the bus would
    // stay braked after the controls return.
    EXPECT_FLOAT_EQ(m.busDrag(), 0.05f);
    EXPECT_TRUE(m.gm.vehicleControlsCanvas->enabled());
    EXPECT_FALSE(m.gm.CutScenePannel->shown());
    EXPECT_TRUE(m.gm.pauseButton->shown() && m.gm.infoBtn->shown() && m.gm.map->shown());
}

// Level 2 shows the kid at once and turns the camera after 0.5 s; level 8 turns the camera at once
// and shows the kid after 1 s, and lasts a second longer.
INSTANTIATE_TEST_SUITE_P(ByLevel, PersonKidPick,
                         ::testing::Values(StopCase{2, 0.5, 0, 6.5}, StopCase{8, 0, 1, 7.5}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Two stops overlap, so two sequences end one after the other. Each must remember the kid it
// showed: if the second looked for the waiting kid again at its end, it would find Kid2 and remove
// a kid whose stop has not come.
TEST(PersonKidPick, EachStopRemovesTheKidItShowedNotTheNextOne) {
    MissionWorld m(2);
    zb::SceneObject& first = m.goal("BusStop1", "KidPick");
    zb::SceneObject& second = m.goal("BusStop2", "KidPick");
    zb::Ref<zb::SceneObject> kid1 = m.kid("Kid1");
    zb::Ref<zb::SceneObject> kid2 = m.kid("Kid2");
    m.enter(m.bus, first);
    m.run(1);
    m.enter(m.bus, second);  // within the first stop: both show the waiting kid
    // The second stop ends at 1 + 6.5 = 7.5 s; running to 8 s takes in both ends.
    m.run(7);
    EXPECT_FALSE(kid1);
    ASSERT_TRUE(kid2);
    EXPECT_FALSE(kid2->shown());
    EXPECT_EQ(m.errors(), 0);
}

// The kid is optional: with none in the level the sequence still runs its 6.5 s to the end, since
// stopping halfway would leave the player without controls.
TEST(PersonKidPick, AStopWithoutAKidStillHandsTheControlsBack) {
    MissionWorld m(2);
    m.enter(m.bus, m.goal("BusStop1", "KidPick"));
    m.run(7);
    EXPECT_TRUE(m.gm.vehicleControlsCanvas->enabled());
    EXPECT_EQ(m.errors(), 0);
}

// The bus parks only when the Front and Back flags are up together. Leaving a half clears the
// flags, so touching the halves one after the other does not count; here the back is held first
// and the front completes the pair.
TEST(PersonParking, BothHalvesAtOnceWinSixSecondsLaterAndTheBlinkTurnsGreen) {
    MissionWorld m(4);
    zb::SceneObject& bay = m.goal("ParkingBay", "Parking");
    zb::Ref<zb::SceneObject> front = m.w.create("FrontZone", &bay);
    front->setTag("Front");
    front->add<zb::BoxCollider>(zb::Vec3{3, 3, 3}, true);
    zb::SceneObject& back = m.w.create("BackZone", &bay);
    back.setTag("Back");
    back.add<zb::BoxCollider>(zb::Vec3{3, 3, 3}, true);
    m.gm.parkBlink->setShown(false);

    m.stay(m.bus, *front);
    EXPECT_FALSE(m.gm.parkBlink->shown());
    m.leave(m.bus, *front);  // out again before the back half: both flags cleared
    m.stay(m.bus, back);
    EXPECT_FALSE(m.bus.Front);
    EXPECT_TRUE(m.bus.Back);
    EXPECT_FALSE(m.gm.parkBlink->shown());

    m.stay(m.bus, *front);
    // Completing the pair takes the Front flag down again and hides the front zone, so a bus
    // standing still does not park a second time.
    EXPECT_FALSE(m.bus.Front);
    EXPECT_TRUE(m.gm.parkBlink->shown());
    EXPECT_FALSE(front->shown());
    EXPECT_FLOAT_EQ(m.busDrag(), 100);
    // One win exactly, though the bus never leaves the bay. No time was run before, so the win's
    // world time can be compared with 6 directly.
    std::vector<double> wins = m.winsDuring(6.5);
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NEAR(wins[0], 6, 0.05);
    EXPECT_FALSE(front);
    EXPECT_FALSE(m.gm.parkBlink->get<zb::Animator>()->enabled());
    zb::Colour green = m.gm.parkBlink->get<zb::Image>()->color;
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 1);
    EXPECT_TRUE(m.gm.parkBlink->shown());
    // By now 7.1 s have passed since parking; the green picture was still up at 6.5 s.
    m.run(0.6);
    EXPECT_FALSE(m.gm.parkBlink->shown());
}

struct CleanCase {
    // Matched by exact spelling and case: BMud1 removes dirt, bmud1 does not.
    std::string zone;
    int mud;          // the dirt removed, -1 none
    bool advances;    // the next goal shows
    bool wins;
};

class PersonBusClean : public ::testing::TestWithParam<CleanCase> {};

// Runs each zone name through the same entry. A known name removes its dirt and its zone, then
// either shows the next goal or wins; an unknown name only turns the walker to the zone's heading
// and leaves zone and dirt in place.
TEST_P(PersonBusClean, TheZoneNameSaysWhichDirtGoes) {
    const CleanCase c = GetParam();
    MissionWorld m(6);
    zb::Ref<zb::SceneObject> zone = m.goal(c.zone, "BusClean", {}, 90);
    zb::SceneObject& next = m.goal("Next", "BusClean");
    m.enter(m.walker, *zone);
    // The stick has to be off only for names that remove dirt; for the others this line passes
    // either way.
    EXPECT_FALSE(m.stickOn() && c.mud >= 0);
    EXPECT_NEAR(m.gm.Character->transform().angles().y, 90, 1e-3);
    EXPECT_EQ(next.shown(), c.advances);
    std::vector<double> wins = m.winsDuring(1.6);
    EXPECT_EQ(wins.size(), c.wins ? 1u : 0u);
    // Names count from 1 and the list from 0, so BMud3 must empty entry 2 and leave the other
    // three alone.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.gm.mud[i].get() == nullptr, i == c.mud) << "mud" << i + 1;
    EXPECT_EQ(bool(zone), c.mud < 0);
    // The last spot ends the level with the stick off; every other name hands it back.
    EXPECT_EQ(m.stickOn(), !c.wins);
    EXPECT_EQ(m.flag("pick"), c.wins);
}

INSTANTIATE_TEST_SUITE_P(Names, PersonBusClean,
                         ::testing::Values(CleanCase{"BMud1", 0, true, false}, CleanCase{"BMud3", 2, true, false},
                                           CleanCase{"BMud4", 3, false, true}, CleanCase{"bmud1", -1, false, false},
                                           CleanCase{"Puddle", -1, false, false}),
                         [](const auto& info) { return info.param.zone; });

// With the list cut to two entries, BMud4's entry 3 does not exist. The removal is skipped, yet
// the win and the camera's extra distance of 3 still come.
TEST(PersonBusClean, TheLastSpotPullsTheCameraBackAndMissingDirtIsSkipped) {
    MissionWorld m(6);
    m.gm.mud.resize(2);
    float distance = m.camera().distance;
    m.enter(m.walker, m.goal("BMud4", "BusClean"));
    EXPECT_EQ(m.winsDuring(1.6).size(), 1u);
    EXPECT_FLOAT_EQ(m.camera().distance, distance + 3);
    EXPECT_TRUE(m.gm.CutScenePannel->shown());
    EXPECT_EQ(m.errors(), 0);
}

// Both levels use the same BookPick tag, and the level number alone decides what appears: the book
// in 5, the bucket in 6. The checks at 1.4 s and 1.6 s enclose the 1.5 s delay.
TEST(PersonPick, BookOrBucketByLevelAfterOneAndAHalfSeconds) {
    for (int level : {5, 6}) {
        MissionWorld m(level);
        m.gm.book->setShown(false);
        m.gm.Bucket->setShown(false);
        zb::Ref<zb::SceneObject> shelf = m.goal("BookShelf", "BookPick", {}, 180);
        zb::SceneObject& desk = m.goal("ClassDesk", "finishLine");
        m.enter(m.walker, *shelf);
        EXPECT_FALSE(m.stickOn());
        EXPECT_TRUE(m.flag("pick"));
        EXPECT_FALSE(m.gm.SprintBtn->shown());
        EXPECT_TRUE(desk.shown());
        m.run(1.4);
        EXPECT_FALSE(m.gm.book->shown() || m.gm.Bucket->shown());
        m.run(0.2);
        EXPECT_EQ(m.gm.book->shown(), level == 5) << level;
        EXPECT_EQ(m.gm.Bucket->shown(), level == 6) << level;
        EXPECT_FALSE(shelf);
        EXPECT_FALSE(m.flag("pick"));
        EXPECT_TRUE(m.stickOn() && m.gm.SprintBtn->shown());
    }
}

TEST(PersonPick, TheBagPickTurnsTheWalkerToItsTargetOrKeepsItsFacingWithoutOne) {
    MissionWorld m(3);
    m.gm.Bag->setShown(false);
    zb::SceneObject& spot = m.goal("BagSpot", "BagPick", {0, 0, 0});
    // The target is found as child 1 of the spot, not by its name, so the glow has to be created
    // first to hold index 0.
    m.w.create("bagGlow", &spot);
    m.w.create("bagTarget", &spot).transform().setLocalPosition({3, 0.2f, 0});
    m.gm.Character->transform().setPosition({0, 0, -2});
    m.enter(m.walker, spot);
    // From the walker at z -2 the target lies 3 along x and 2 along z. Its height of 0.2 must not
    // count, or the walker would tilt, hence the check on the x angle.
    EXPECT_NEAR(m.gm.Character->transform().angles().y, 56.31f, 0.05f);  // atan2(3, 2)
    EXPECT_NEAR(m.gm.Character->transform().angles().x, 0, 1e-3);
    m.run(1.6);
    EXPECT_TRUE(m.gm.Bag->shown());
    EXPECT_TRUE(m.stickOn());

    // This spot has no children, so there is nothing to turn to; the walker keeps its 30 degrees
    // and still gets the bag.
    MissionWorld bare(3);
    bare.gm.Character->transform().setAngles({0, 30, 0});
    bare.enter(bare.walker, bare.goal("BagSpot", "BagPick"));
    EXPECT_NEAR(bare.gm.Character->transform().angles().y, 30, 1e-3);
    bare.run(1.6);
    EXPECT_TRUE(bare.gm.Bag->shown());
    EXPECT_EQ(bare.errors(), 0);
}

TEST(PersonWash, TheWalkerStandsAtTheBasinAndTheWashButtonShows) {
    MissionWorld m(1);
    m.gm.washBtn->setShown(false);
    m.lw.animator(*m.gm.Character).setBool("walk", true);
    zb::Ref<zb::SceneObject> basin = m.goal("WashBasin", "WashFace", {-14.5f, 0, 3}, 180);
    m.enter(m.walker, *basin);
    EXPECT_FALSE(m.flag("walk"));
    EXPECT_FALSE(m.stickOn());
    EXPECT_FALSE(m.gm.SprintBtn->shown());
    EXPECT_NEAR(m.gm.Character->transform().position().x, -14.5f, 1e-4);
    EXPECT_TRUE(m.gm.washBtn->shown());
    m.run(0.05);
    EXPECT_FALSE(basin);
    EXPECT_TRUE(m.winsDuring(5).empty());  // the wash button ends the level
}

TEST(PersonBoarding, TheDriverTakesTheWheelOneSecondAfterTheDoor) {
    MissionWorld m(2);
    zb::Ref<zb::SceneObject> door = m.goal("BusDoor", "sit");
    m.goal("BusStop1", "KidPick");
    m.enter(m.walker, *door);
    EXPECT_EQ(m.gm.map->get<zb::Minimap>()->followTarget.get(), m.gm.playerCar[0].get());
    EXPECT_FALSE(m.stickOn());
    // The door has not been destroyed yet and still holds index 0, so the next goal is index 1.
    EXPECT_TRUE(m.goals->child(1)->shown());
    // The minimap follows the bus from the entry, but the camera changes over only after 1 s: not
    // yet at 0.9 s, done at 1.1 s.
    m.run(0.9);
    EXPECT_NE(m.camera().target.get(), m.gm.playerCar[0].get());
    m.run(0.2);
    EXPECT_EQ(m.camera().target.get(), m.gm.playerCar[0].get());
    EXPECT_FALSE(m.gm.SprintBtn->shown());
    EXPECT_FALSE(door);
}

// No time is run here, so everything checked follows from crossing the line itself, before any
// win.
TEST(PersonFinishLine, TheBusIsSlowedAWalkerStandsIdle) {
    MissionWorld m(2);
    zb::SceneObject& line = m.goal("SchoolGate", "finishLine");
    m.enter(m.bus, line);
    EXPECT_FLOAT_EQ(m.busDrag(), 5);
    EXPECT_FALSE(line.shown());
    EXPECT_FALSE(m.gm.vehicleControlsCanvas->enabled());
    EXPECT_TRUE(m.gm.CutScenePannel->shown());
    EXPECT_FALSE(m.gm.pauseButton->shown() || m.gm.infoBtn->shown() || m.gm.SprintBtn->shown());

    MissionWorld walk(9);
    walk.lw.animator(*walk.gm.Character).setBool("walk", true);
    walk.enter(walk.walker, walk.goal("FrontYard", "finishLine"));
    EXPECT_FALSE(walk.flag("walk"));
    EXPECT_TRUE(walk.flag("idle"));
    EXPECT_FALSE(walk.stickOn());
}

// When `win` is raised after the finish line, by level.
struct FinishCase {
    int level;
    // Seconds after the crossing, one entry for each time the flag is raised.
    std::vector<double> wins;
    // How much the camera's distance has grown by the end.
    float pullBack;
};

class PersonLevelUp : public ::testing::TestWithParam<FinishCase> {};

// The seat is the goal after the finish line, found by position, as its tag is empty. In levels 5
// and 7 the walker is moved onto it, which its z of exactly 135 shows; in the others it must stay
// off it.
TEST_P(PersonLevelUp, WinsAtTheLevelsTimes) {
    const FinishCase c = GetParam();
    MissionWorld m(c.level);
    m.gm.tobecontinue->setShown(false);
    m.goal("ClassDesk", "finishLine");
    m.goal("Seat", "").transform().setPosition({-13, 0.45f, 135});
    float distance = m.camera().distance;
    // The wins come back as world times, so the start is taken off to get seconds since the
    // crossing.
    const double start = m.w.time().time;
    m.enter(m.walker, *m.goals->child(0));
    std::vector<double> wins = m.winsDuring(6);
    ASSERT_EQ(wins.size(), c.wins.size());
    for (size_t i = 0; i < wins.size(); ++i) EXPECT_NEAR(wins[i] - start, c.wins[i], 0.03) << i;
    EXPECT_FLOAT_EQ(m.camera().distance, distance + c.pullBack);
    EXPECT_EQ(m.gm.tobecontinue->shown(), c.level == 12);
    const bool seated = c.level == 5 || c.level == 7;
    EXPECT_EQ(m.flag("sit"), seated);
    EXPECT_EQ(m.gm.Character->transform().position().z == 135, seated);
}

// The levels with a seat win at 3 s and again at 5 s, level 12 at 2 s and 4 s, the rest once at 2
// s.
INSTANTIATE_TEST_SUITE_P(ByLevel, PersonLevelUp,
                         ::testing::Values(FinishCase{2, {2}, 0}, FinishCase{3, {2}, 3}, FinishCase{6, {2}, 3},
                                           FinishCase{5, {3, 5}, 1}, FinishCase{7, {3, 5}, 1},
                                           FinishCase{12, {2, 4}, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The chain holds only the finish line, so there is no goal to sit on. The walker keeps its z of
// 2, and both wins of level 5 still arrive.
TEST(PersonLevelUp, WithoutASeatTheWalkerSitsWhereItStands) {
    MissionWorld m(5);
    m.gm.Character->transform().setPosition({1, 0, 2});
    m.enter(m.walker, m.goal("ClassDesk", "finishLine"));
    EXPECT_EQ(m.winsDuring(6).size(), 2u);
    EXPECT_FLOAT_EQ(m.gm.Character->transform().position().z, 2);
    EXPECT_EQ(m.errors(), 0);
}

// The delay counts game time: five seconds at scale 0 bring no win, and the full 2 s wait is still
// to run once the scale is 1 again.
TEST(PersonSequences, StandStillWhileTheGameIsPaused) {
    MissionWorld m(9);
    m.enter(m.walker, m.goal("FrontYard", "finishLine"));
    m.w.setTimeScale(0);
    EXPECT_TRUE(m.winsDuring(5).empty());
    m.w.setTimeScale(1);
    EXPECT_EQ(m.winsDuring(2.1).size(), 1u);
}

}  // namespace
