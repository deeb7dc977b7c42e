/*
 * Checks coroutine sequences owned by a behaviour: when each step resumes, what can end a sequence
 * early and how several share a frame. `Owner` supplies small sequences that write to `seen`,
 * mostly with the frame number, so a test starts some, steps the world and compares the lines. A
 * sequence runs up to its first wait inside `startSequence`, and the world's frames resume it from
 * there. `FrameGuard` shows whether the locals of a sequence have been released.
 */
#include <gtest/gtest.h>

#include "core/CoreKit.hpp"

using namespace zb;
using Lines = std::vector<std::string>;

namespace {

// Counts live coroutine frames: a sequence's locals must go when it ends or is dropped.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int* l) : live(l) { ++*live; }
    ~FrameGuard() { --*live; }
};

// Owns sequences written against a journal, so that tests read as the steps they expect.
struct Owner : Behaviour {
    Lines* seen;
    int* liveFrames;
    Owner(Lines& s, int& live) : seen(&s), liveFrames(&live) {}

    Coroutine waitSeconds(double s) {
        // A local of the coroutine, so it lives across the wait and its destructor runs when the
        // sequence finishes or is dropped halfway.
        FrameGuard guard(liveFrames);
        seen->push_back("step 1");
        co_await seconds(s);
        seen->push_back("step 2 at frame " + std::to_string(world().time().frameCount));
    }
    Coroutine nextFrames(std::string name, int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            seen->push_back(name + " " + std::to_string(world().time().frameCount));
        }
    }
    Coroutine waitFor(const bool* flag) {
        // The lambda copies the pointer, not the flag, so it sees later changes; the flag must
        // outlive the wait.
        co_await until([flag] { return *flag; });
        seen->push_back("until at frame " + std::to_string(world().time().frameCount));
    }
    Coroutine starter() {  // starts another while being resumed
        co_await nextFrame();
        // Runs "inner" up to its own `nextFrame` at once, while the world is still resuming
        // sequences. It must not be resumed again in this same frame.
        startSequence(nextFrames("inner", 1));
        seen->push_back("outer " + std::to_string(world().time().frameCount));
    }
    Coroutine failing() {
        // Waits first, so the error is thrown while a frame resumes the sequence and not inside
        // `startSequence`.
        co_await nextFrame();
        throw std::runtime_error("bad step");
    }
};

struct CoreSequence : ::testing::Test {
    Lines seen;  // outlives the world, whose teardown still writes moments
    World w;
    int liveFrames = 0;
    // Initialised in declaration order, so the world has to stand above the object and the object
    // above its behaviour.
    SceneObject& obj = w.create("owner");
    Owner& owner = obj.add<Owner>(seen, liveFrames);
};

}  // namespace

TEST_F(CoreSequence, FirstStepRunsInsideStartSequence) {
    SequenceHandle h = owner.startSequence(owner.waitSeconds(1));
    seen.push_back("after the call");
    EXPECT_EQ(seen, (Lines{"step 1", "after the call"}));
    EXPECT_FALSE(h.done());
}

TEST_F(CoreSequence, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        uint64_t frame;
    };
    // One game second takes 60 / scale frames: at scale 0.5 a frame adds 1/120 s, which makes 120
    // frames, and at scale 2 it makes 30.
    for (Case c : {Case{1, 60}, Case{0.5f, 120}, Case{2, 30}}) {
        Lines seen;  // outlives the world, whose teardown still writes moments
        World w;
        int live = 0;
        auto& o = w.create("o").add<Owner>(seen, live);
        w.setTimeScale(c.scale);
        SequenceHandle h = o.startSequence(o.waitSeconds(1));
        runFrames(w, static_cast<int>(c.frame) - 1);
        EXPECT_FALSE(h.done()) << "scale " << c.scale;
        w.frame(kStep);
        EXPECT_EQ(seen.back(), "step 2 at frame " + std::to_string(c.frame)) << "scale " << c.scale;
        EXPECT_TRUE(h.done());
        EXPECT_EQ(live, 0);
    }
}

TEST_F(CoreSequence, StandsStillAtTimeScaleZeroAndRealSecondsDoNot) {
    struct Real : Behaviour {
        bool done = false;
        Coroutine run() {
            co_await realSeconds(0.5);
            done = true;
        }
    };
    auto& real = w.create("r").add<Real>();
    SequenceHandle game = owner.startSequence(owner.waitSeconds(0.5));
    real.startSequence(real.run());
    w.setTimeScale(0);
    // 10 s of real time, far beyond both waits, but no game time at all.
    runFrames(w, 600);
    EXPECT_FALSE(game.done());
    EXPECT_TRUE(real.done);
    w.setTimeScale(1);
    // Exactly the 0.5 s of game time asked for, so nothing was counted while the scale was zero.
    runFrames(w, 30);
    EXPECT_TRUE(game.done());
}

TEST_F(CoreSequence, HidingTheOwnerDoesNotStopIt) {
    SequenceHandle h = owner.startSequence(owner.waitSeconds(0.1));
    obj.setShown(false);
    owner.setEnabled(false);
    // 0.1 s is six frames, the same as for a shown and enabled owner.
    runFrames(w, 6);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(seen.back(), "step 2 at frame 6");
}

TEST_F(CoreSequence, DestroyingTheOwnerEndsItAndFreesItsFrame) {
    // Far too long to run out, so only the destruction can end it.
    SequenceHandle h = owner.startSequence(owner.waitSeconds(1e9));
    EXPECT_EQ(liveFrames, 1);
    w.destroy(obj);
    w.frame(kStep);
    w.frame(kStep);
    // The handle may still be asked after its owner is gone; a dropped sequence counts as done.
    EXPECT_TRUE(h.done());
    EXPECT_EQ(seen, (Lines{"step 1"}));
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(CoreSequence, SeveralRunSideBySideInStartOrder) {
    owner.startSequence(owner.nextFrames("a", 2));
    owner.startSequence(owner.nextFrames("b", 2));
    owner.startSequence(owner.starter());
    owner.startSequence(owner.nextFrames("c", 2));
    runFrames(w, 3);
    // `inner` was started after `c`, so it comes after it.
    EXPECT_EQ(seen, (Lines{"a 1", "b 1", "outer 1", "c 1", "a 2", "b 2", "c 2", "inner 2"}));
}

TEST_F(CoreSequence, UntilResumesInTheFrameItsConditionHolds) {
    bool flag = false;
    owner.startSequence(owner.waitFor(&flag));
    runFrames(w, 3);
    EXPECT_TRUE(seen.empty());
    flag = true;
    w.frame(kStep);
    EXPECT_EQ(seen, (Lines{"until at frame 4"}));
}

TEST_F(CoreSequence, UntilDoneWaitsForASequenceAndTreatsNoOperationAsDone) {
    struct Waiter : Behaviour {
        Lines* seen;
        Coroutine afterBoth(SequenceHandle first, std::shared_ptr<SceneLoad> refused) {
            // `refused` is null here, because the scene is unknown. The wait still hands over to
            // the next frame, hence frame 1 in the expected lines.
            co_await untilDone(refused);
            seen->push_back("null load is done at frame " + std::to_string(world().time().frameCount));
            co_await untilDone(first);
            seen->push_back("followed at frame " + std::to_string(world().time().frameCount));
        }
    };
    auto& waiter = w.create("w").add<Waiter>();
    waiter.seen = &seen;
    // Started before the waiter, so it is resumed first in each frame. It ends in frame 2 and the
    // waiter sees that in the same frame, not one later.
    SequenceHandle first = owner.startSequence(owner.nextFrames("first", 2));
    waiter.startSequence(waiter.afterBoth(first, w.scenes().loadAsync("NoSuchScene")));
    runFrames(w, 3);
    EXPECT_EQ(seen, (Lines{"first 1", "null load is done at frame 1", "first 2", "followed at frame 2"}));
}

TEST_F(CoreSequence, AFailingStepIsLoggedAndEndsOnlyThatSequence) {
    SequenceHandle bad = owner.startSequence(owner.failing());
    SequenceHandle good = owner.startSequence(owner.nextFrames("good", 2));
    runFrames(w, 2);
    EXPECT_TRUE(bad.done());
    // Resumed after the failing one in the same frame, and not disturbed by its error.
    EXPECT_TRUE(good.done());
    EXPECT_TRUE(w.log().contains("Error in a sequence of owner: bad step"));
}
