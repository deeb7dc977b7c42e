#include <gtest/gtest.h>

#include "core/CoreKit.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

using namespace zb;
using Lines = std::vector<std::string>;

namespace {

// Records every step of the frame it can see, once, in the frame it is started.
struct FrameProbe : Journal {
    using Journal::Journal;
    Coroutine sequence() {
        note("sequence step 1");
        co_await until([] { return true; });
        note("sequence");
    }
    void onStart() override {
        Journal::onStart();
        startSequence(sequence());
    }
    void onFrame() override {
        Journal::onFrame();
        world().destroy(object());
        world().scenes().load("Next");
    }
    void onZoneEnter(Collider&) override { note("zone"); }
    void onLateFrame() override {
        Journal::onLateFrame();
        note(object().alive() ? "still there" : "gone");
    }
};

}  // namespace

TEST(CoreFrame, StepsRunInTheirOrder) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    w.scenes().add("Next", [&](World&) { seen.push_back("scene built"); });
    w.scenes().onLoaded([&](const std::string& name) { seen.push_back("loaded " + name); });
    SceneObject& probe = w.create("probe");
    probe.add<BoxCollider>(Vec3::one(), true);  // a zone the bus stands in: physics reports it
    probe.add<FrameProbe>(seen, "p");
    SceneObject& bus = w.create("bus");
    bus.add<BoxCollider>(Vec3::one());
    bus.add<RigidBody>().isKinematic = true;
    seen.clear();  // creation moments are not part of the frame

    w.frame(0.03f);  // one physics step

    EXPECT_EQ(seen, (Lines{"p.start", "p.sequence step 1", "p.zone", "p.frame", "p.sequence", "p.late", "p.still there",
                           "p.disable", "p.destroy", "scene built", "loaded Next"}));
    EXPECT_EQ(w.scenes().activeName(), "Next");
}

TEST(CoreFrame, MomentsFollowShowingHidingAndDestroying) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    SceneObject& parent = w.create("parent");
    SceneObject& child = w.create("child", &parent);
    child.add<Journal>(seen, "c");
    EXPECT_EQ(seen, (Lines{"c.create", "c.enable"}));

    runFrames(w, 2);
    EXPECT_EQ(seen, (Lines{"c.create", "c.enable", "c.start", "c.frame", "c.late", "c.frame", "c.late"}));

    seen.clear();
    parent.setShown(false);
    runFrames(w, 2);  // nothing runs under a hidden parent
    child.setShown(false);
    parent.setShown(true);  // the child's own flag still hides it
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"c.disable"}));
    EXPECT_FALSE(child.shownInHierarchy());

    seen.clear();
    child.setShown(true);
    w.frame(kStep);  // shown again: enabled, but created and started only once
    w.destroy(parent);
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"c.enable", "c.frame", "c.late", "c.frame", "c.late", "c.disable", "c.destroy"}));
}

TEST(CoreFrame, HiddenAtCreationIsCreatedAndStartedWhenFirstShown) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    SceneObject& o = w.create("o");
    o.setShown(false);
    o.add<Journal>(seen, "h");
    runFrames(w, 2);
    EXPECT_TRUE(seen.empty());
    o.setShown(true);
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"h.create", "h.enable", "h.start", "h.frame", "h.late"}));
}

// A behaviour that hides its own object as it is created (a gate already passed) never runs.
struct HidesItself : Journal {
    using Journal::Journal;
    void onCreate() override {
        Journal::onCreate();
        object().setShown(false);
    }
};

TEST(CoreFrame, HidingItsObjectInOnCreateKeepsABehaviourFromRunning) {
    Lines seen;
    World w;
    w.scenes().add("gate", [&seen](World& world) { world.create("gate").add<HidesItself>(seen, "g"); });
    w.scenes().loadNow("gate");
    runFrames(w, 2);
    EXPECT_EQ(seen, (Lines{"g.create"}));
}

TEST(CoreFrame, DisablingABehaviourStopsItsRoutines) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    auto& j = w.create("o").add<Journal>(seen, "j");
    w.frame(kStep);
    seen.clear();
    j.setEnabled(false);
    w.frame(kStep);
    j.setEnabled(true);
    EXPECT_EQ(seen, (Lines{"j.disable", "j.enable"}));
}

TEST(CoreFrame, MovingUnderAHiddenParentDisables) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    SceneObject& hidden = w.create("hidden");
    hidden.setShown(false);
    SceneObject& o = w.create("o");
    o.add<Journal>(seen, "o");
    seen.clear();
    o.transform().setParent(&hidden);
    w.frame(kStep);
    o.transform().setParent(nullptr);
    EXPECT_EQ(seen, (Lines{"o.disable", "o.enable"}));
}

TEST(CoreFrame, PerFrameRoutinesRunAtTimeScaleZeroWithZeroDeltaTime) {
    struct Clocked : Behaviour {
        std::vector<float> dts;
        void onFrame() override { dts.push_back(world().time().deltaTime); }
    };
    World w;
    auto& c = w.create("o").add<Clocked>();
    w.setTimeScale(0);
    runFrames(w, 3);
    w.setTimeScale(0.5f);
    w.frame(0.1f);
    EXPECT_EQ(c.dts, (std::vector<float>{0, 0, 0, 0.05f}));
    EXPECT_DOUBLE_EQ(w.time().realTime, 3 * static_cast<double>(kStep) + 0.1f);
}

namespace {
// In its first onFrame, creates one journaled object, or shows a hidden one.
struct Spawner : Behaviour {
    Lines* seen;
    SceneObject* toShow = nullptr;
    bool done = false;
    explicit Spawner(Lines& s) : seen(&s) {}
    void onFrame() override {
        if (std::exchange(done, true)) return;
        if (toShow) toShow->setShown(true);
        else world().create("late").add<Journal>(*seen, "n");
    }
};
}  // namespace

TEST(CoreFrame, CreatedDuringOnFrameFirstRunsNextFrame) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    w.create("spawner").add<Spawner>(seen);
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"n.create", "n.enable"}));
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"n.create", "n.enable", "n.start", "n.frame", "n.late"}));
}

// Shown after the start step (by a routine that runs before it in the same pass): its first
// routine waits until it has started.
TEST(CoreFrame, ShownDuringOnFrameStartsBeforeItsFirstRoutine) {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    auto& s = w.create("spawner").add<Spawner>(seen);
    SceneObject& panel = w.create("panel");
    panel.setShown(false);
    panel.add<Journal>(seen, "p");
    s.toShow = &panel;
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"p.create", "p.enable"}));
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"p.create", "p.enable", "p.start", "p.frame", "p.late"}));
}

TEST(CoreFrame, AThrowingMomentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        Ref<SceneObject> target;
        void onFrame() override { target->setName("never"); }
    };
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    SceneObject& gone = w.create("gone");
    w.create("thrower").add<Thrower>().target = gone;
    w.create("after").add<Journal>(seen, "a");
    w.destroy(gone);
    w.frame(kStep);  // `gone` dies at the end of this frame
    seen.clear();
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"a.frame", "a.late"}));
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_NE(w.log().lines()[0].find("onFrame: reference to a destroyed object"), std::string::npos)
        << w.log().lines()[0];
}

TEST(CoreFrame, EndingTheWorldDestroysKeptObjectsOnce) {
    Lines seen;
    {
        World w;
        SceneObject& kept = w.create("kept");
        w.keepAcrossLoads(kept);
        w.create("child", &kept).add<Journal>(seen, "c");
        kept.add<Journal>(seen, "k");
        seen.clear();
    }
    EXPECT_EQ(seen, (Lines{"k.disable", "k.destroy", "c.disable", "c.destroy"}));
}

namespace {
// Notes its number in each frame pass; may disable or enable another as it runs.
struct Numbered : Behaviour {
    std::vector<int>* seen;
    int number;
    Behaviour* disables = nullptr;
    Behaviour* enables = nullptr;
    Numbered(std::vector<int>& s, int n) : seen(&s), number(n) {}
    void onFrame() override {
        seen->push_back(number);
        if (disables) std::exchange(disables, nullptr)->setEnabled(false);
        if (enables) std::exchange(enables, nullptr)->setEnabled(true);
    }
};
}  // namespace

// However behaviours are switched off and on between frames, each pass runs exactly the live
// ones, in the order they were made; one switched off during a pass is passed over at once, one
// switched on during it runs from the next pass.
TEST(CoreFrame, EachPassRunsTheLiveBehavioursInTheOrderTheyWereMade) {
    World w;
    std::vector<int> seen;
    std::vector<Numbered*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&w.create("n").add<Numbered>(seen, i));
    w.frame(kStep);
    uint32_t state = 7;
    auto random = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) % 40; };
    for (int round = 0; round < 30; ++round) {
        for (int k = 0; k < 6; ++k) all[random()]->setEnabled(random() % 2);
        std::vector<int> live;
        for (Numbered* n : all)
            if (n->enabled()) live.push_back(n->number);
        seen.clear();
        w.frame(kStep);
        EXPECT_EQ(seen, live) << "round " << round;
    }

    for (Numbered* n : all) n->setEnabled(n->number % 2 == 0);
    all[2]->disables = all[10];
    all[4]->enables = all[11];
    seen.clear();
    w.frame(kStep);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 10), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 11), 0);
    seen.clear();
    w.frame(kStep);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 11), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}
