/*
 * Pins down when objects and components cease to exist and which of them a lookup returns.
 * Destruction is requested through the world and carried out at the end of a frame, so the
 * destruction tests make a request, step frames and look again, using `Ref` to see whether the
 * target is still alive. Taking a component off an object works differently: it ends at once,
 * without a frame. The lookup tests depend on creation order, because the first match wins.
 */
#include <gtest/gtest.h>

#include "core/CoreKit.hpp"

using namespace zb;

namespace {
struct Marker : Behaviour {
    int id = 0;
};
// Asks for another object's end when its own comes.
struct Dooms : Behaviour {
    // May stay unset; `onDestroy` then asks for nothing.
    Ref<SceneObject> next;
    float delay = 0;
    void onDestroy() override {
        if (next) world().destroy(*next, delay);
    }
};
}  // namespace

TEST(CoreObjects, DestroyedChildKeepsItsIndexUntilTheFrameEnds) {
    World w;
    SceneObject& chain = w.create("chain");
    SceneObject& a = w.create("a", &chain);
    SceneObject& b = w.create("b", &chain);
    SceneObject& c = w.create("c", &chain);
    Ref<SceneObject> gone(b);

    w.destroy(b);
    // Until the frame ends the request changes neither the child order nor the path lookup, so
    // code walking the children by index is not upset halfway.
    EXPECT_EQ(chain.child(1), &b);
    EXPECT_TRUE(gone);
    EXPECT_EQ(w.find("chain/b"), &b);
    w.frame(kStep);

    EXPECT_EQ(chain.child(0), &a);
    // The gap closes: `c` moves from index 2 to index 1.
    EXPECT_EQ(chain.child(1), &c);
    EXPECT_EQ(chain.transform().childCount(), 2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_THROW(*gone, MissingReference);
    EXPECT_EQ(w.find("chain/b"), nullptr);
}

TEST(CoreObjects, DestroyTakesTheSubtreeAndItsComponents) {
    World w;
    SceneObject& root = w.create("root");
    SceneObject& leaf = w.create("leaf", &w.create("mid", &root));
    Ref<Marker> marker(leaf.add<Marker>());
    Ref<SceneObject> leafRef(leaf);
    w.destroy(root);
    w.frame(kStep);
    EXPECT_FALSE(leafRef);
    EXPECT_FALSE(marker);
    // The reference throws while being followed, so the assignment never reaches a dead component.
    EXPECT_THROW(marker->id = 1, MissingReference);
    EXPECT_EQ(w.objects().size(), 0u);
    EXPECT_TRUE(w.behaviours().empty());
}

TEST(CoreObjects, DestroyWithDelayWaitsForGameTime) {
    World w;
    SceneObject& o = w.create("o");
    Ref<SceneObject> ref(o);
    w.destroy(o, 1.0f);
    w.setTimeScale(0);
    // 120 frames are 2 s of unscaled time, twice the delay, yet they add no game time.
    runFrames(w, 120);  // a paused game does not count down
    EXPECT_TRUE(ref);
    w.setTimeScale(1);
    // 59 frames make about 0.98 s of game time, just short of the delay; the next one completes
    // the second.
    runFrames(w, 59);
    EXPECT_TRUE(ref);
    EXPECT_EQ(w.find("o"), &o);
    w.frame(kStep);
    EXPECT_FALSE(ref);
}

// Each goes at its own time, whatever the order the destructions were asked in, and one asked
// for while others are destroyed is kept to its time too.
TEST(CoreObjects, DelayedDestructionsEachGoAtTheirTime) {
    World w;
    SceneObject& late = w.create("late");
    SceneObject& early = w.create("early");
    SceneObject& chained = w.create("chained");
    auto& dooms = early.add<Dooms>();
    dooms.next = chained;
    dooms.delay = 0.5f;
    w.destroy(late, 2.0f);
    w.destroy(early, 0.5f);
    struct Step {
        int frames;
        bool late, early, chained;
    };
    // The frame counts add up to 29, 30, 59, 60, 119 and 120, one step before and one step on each
    // due time. `early` goes at 0.5 s, frame 30. Its `onDestroy` then asks for `chained` another
    // 0.5 s later, frame 60. `late` goes at 2 s, frame 120, although it was requested first.
    for (const Step& s : {Step{29, true, true, true}, Step{1, true, false, true}, Step{29, true, false, true},
                          Step{1, true, false, false}, Step{59, true, false, false}, Step{1, false, false, false}}) {
        runFrames(w, s.frames);
        SCOPED_TRACE(testing::Message() << "frame " << w.time().frameCount);
        EXPECT_EQ(w.find("late") != nullptr, s.late);
        EXPECT_EQ(w.find("early") != nullptr, s.early);
        EXPECT_EQ(w.find("chained") != nullptr, s.chained);
    }
}

TEST(CoreObjects, UnsetRefIsFalseAndThrowsOnUse) {
    Ref<SceneObject> none;
    EXPECT_FALSE(none);
    EXPECT_THROW(none->name(), MissingReference);
}

TEST(CoreObjects, FindWithTagIsTheFirstShownInCreationOrder) {
    World w;
    SceneObject& hiddenSelf = w.create("hiddenSelf");
    SceneObject& hiddenParent = w.create("hiddenParent");
    SceneObject& underHidden = w.create("underHidden", &hiddenParent);
    SceneObject& shown = w.create("shown");
    SceneObject& later = w.create("later");
    for (SceneObject* o : {&hiddenSelf, &underHidden, &shown, &later}) o->setTag("Player");
    // One object is hidden by its own flag, while `underHidden` is hidden only through its parent;
    // the search must pass over both.
    hiddenSelf.setShown(false);
    hiddenParent.setShown(false);
    w.create("other").setTag("Enemy");

    EXPECT_EQ(w.findWithTag("Player"), &shown);
    EXPECT_EQ(w.findWithTag("player"), nullptr);  // tags are case-sensitive
    hiddenParent.setShown(true);
    EXPECT_EQ(w.findWithTag("Player"), &underHidden);
    w.destroy(underHidden);  // a destroyed object is no longer found, even before the frame ends
    EXPECT_EQ(w.findWithTag("Player"), &shown);
}

TEST(CoreObjects, FindComponentSkipsHiddenUnlessAsked) {
    World w;
    SceneObject& hidden = w.create("hidden");
    // Created first, so it would win every search if being hidden did not count; asking with
    // `true` brings it back.
    hidden.add<Marker>().id = 1;
    hidden.setShown(false);
    w.create("first").add<Marker>().id = 2;
    w.create("second").add<Marker>().id = 3;

    ASSERT_NE(w.findComponent<Marker>(), nullptr);
    EXPECT_EQ(w.findComponent<Marker>()->id, 2);
    EXPECT_EQ(w.findComponent<Marker>(true)->id, 1);
    EXPECT_EQ(w.findComponents<Marker>().size(), 2u);
    EXPECT_EQ(w.findComponent<Journal>(), nullptr);
}

TEST(CoreObjects, FindByPathTakesTheFirstNameAnywhereThenChildren) {
    World w;
    w.create("canvas");  // first of its name, without the child
    SceneObject& canvas = w.create("canvas");
    canvas.setShown(false);
    SceneObject& button = w.create("resumeGame", &w.create("pauseImage", &canvas));
    // The first "canvas" lacks the child, so the search has to go on to the second one. Being
    // hidden does not keep an object from being found by path.
    EXPECT_EQ(w.find("canvas/pauseImage/resumeGame"), &button);
    EXPECT_EQ(w.find("pauseImage/resumeGame"), &button);
    EXPECT_EQ(w.find("canvas/missing"), nullptr);
}

namespace {
// Takes the object's journal off when it is created, as a behaviour replacing a sibling does.
struct JournalRemover : Behaviour {
    // Removes a sibling while the object's components are still being created, which is the case
    // the next test needs. With no journal on the object it does nothing.
    void onCreate() override {
        if (auto* j = object().get<Journal>()) object().remove(*j);
    }
};
}  // namespace

TEST(CoreObjects, AComponentTakenOffEndsItsMomentsAtOnceEvenInTheMiddleOfARefresh) {
    World w;
    std::vector<std::string> journal;
    SceneObject& before = w.create("before");  // the journal comes first: it was created, then goes
    // Hidden before anything is added, so the creation moments of both components wait and then
    // run together in one refresh when the object is shown.
    before.setShown(false);
    before.add<Journal>(journal, "first");
    before.add<JournalRemover>();
    SceneObject& after = w.create("after");  // the journal comes second: it goes before its turn
    after.setShown(false);
    after.add<JournalRemover>();
    Ref<Journal> second = after.add<Journal>(journal, "second");

    before.setShown(true);
    after.setShown(true);
    // "first" had been created and enabled before its remover ran, so it also gets the matching
    // disable and destroy. "second" was removed before its turn and writes nothing, not even a
    // destroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.create", "first.enable", "first.disable", "first.destroy"}));
    EXPECT_EQ(before.get<Journal>(), nullptr);
    EXPECT_EQ(after.get<Journal>(), nullptr);
    // The reference is already empty although no frame has run.
    EXPECT_FALSE(second);
    runFrames(w, 2);
    EXPECT_EQ(journal.size(), 4u) << "a removed behaviour gets no frames";
}
