/*
 * Plays the cut-scenes one by one in a bare world and checks, at chosen seconds of game time, what
 * is shown, said, removed or moved. The stage builds the objects the cut-scenes work on, `start`
 * notes the clock and makes the call, and `at` steps frames up to a time counted from that moment.
 * Times within a test must therefore rise, since the clock cannot go back. Most samples sit 0.1 s
 * to either side of an expected step, so frame rounding cannot decide the result. The
 * parameterised suite at the end runs the same stage for what the cut-scenes have in common.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cameras/AllCutScens.hpp"
#include "cameras/VehicleCamera.hpp"
#include "core/CoreKit.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/Text.hpp"

namespace {

// The level director's members a cut-scene touches, and the cut-scene groups, each an object
// named after its field. The level director itself stays disabled: no level set-up runs.
struct CutsceneStage : ::testing::Test {
    // Declared first because the members below are references to things made in it, and so that it
    // is destroyed last.
    zb::World w;
    GameManager& gm = w.create("GameManager").add<GameManager>();
    AllCutScens& cuts = w.create("AllCutScens").add<AllCutScens>();
    VehicleCamera* camera = nullptr;
    double startedAt = 0;

    CutsceneStage() {
        gm.setEnabled(false);
        gm.Level = 3;
        // `member` returns the field itself, so this assignment stores the new object in the
        // director.
        for (const char* name : {"Character", "CutScenePannel", "MainCamera", "DialogueBox", "info", "map",
                                 "instructionOne"})
            member(name) = &w.create(name);
        // These begin hidden so that a later shown check proves the cut-scene showed them. The
        // figure, the camera and the map begin shown for the opposite reason.
        for (const char* name : {"CutScenePannel", "DialogueBox", "info", "instructionOne"}) member(name)->setShown(false);
        zb::SceneObject& fade = w.create("f_image");
        fade.add<zb::PanelOpacity>();
        gm.f_image = fade.add<zb::Image>();
        // Image and object both start off. The hand-back test reads the object's shown flag to see
        // a fade begin.
        gm.f_image->setEnabled(false);
        fade.setShown(false);
        // Needs `gm.MainCamera`, which the loop above has filled. The camera stays disabled, so
        // the tests read only the `Switch` and `target` that a cut-scene writes to it.
        camera = &gm.MainCamera->add<VehicleCamera>();
        camera->setEnabled(false);
        gm.DialogueText = w.create("DialogueText", gm.DialogueBox.get()).add<zb::Text>();
        gm.vehicleControlsCanvas = w.create("vehicleControlsCanvas").add<zb::Canvas>();
        zb::SceneObject& start = w.create("start3");
        start.transform().setPosition({4, 0, 7});
        // Level 3 uses the third entry, index 2. The other two starts stay at the origin, so
        // picking a wrong entry would fail the {4, 0, 7} check.
        gm.LevelPositions = {w.create("start1"), w.create("start2"), start};
        cuts.GM = gm;
        cuts.Cutscne1objs = group("Cutscne1objs", 0);
        cuts.Cutscene2objs = group("Cutscene2objs", 0);
        cuts.Cutscene3objs = group("Cutscene3objs", 3);
        // Cut-scene 5 takes three of these five props away, which leaves two to identify by name.
        cuts.Cutscnen4objs = group("Cutscnen4objs", 5);
        cuts.tutorialObjects = &w.create("tutorialObjects");
        for (int i : {0, 2}) cuts.Cutscene3objs->child(i)->add<zb::Animator>();
        // Set beforehand so that finding it false later proves the cut-scene cleared it.
        cuts.Cutscene3objs->child(0)->get<zb::Animator>()->setBool("talk", true);
        // One frame lets the enabled components start before a cut-scene is called.
        runFrames(w, 1);
    }
    // A name without a branch of its own ends at `info`, so a name added to the constructor's list
    // needs a branch here too.
    GameManager::ObjectRef& member(const std::string& name) {
        if (name == "Character") return gm.Character;
        if (name == "CutScenePannel") return gm.CutScenePannel;
        if (name == "MainCamera") return gm.MainCamera;
        if (name == "DialogueBox") return gm.DialogueBox;
        if (name == "map") return gm.map;
        if (name == "instructionOne") return gm.instructionOne;
        return gm.info;
    }
    // Makes a hidden group whose children carry their index in their names, so a test can tell
    // which of them are left after some are removed.
    zb::SceneObject* group(const std::string& name, int children) {
        zb::SceneObject& g = w.create(name);
        g.setShown(false);
        for (int i = 0; i < children; ++i) w.create(name + "." + std::to_string(i), &g);
        return &g;
    }
    void start(void (AllCutScens::*cutScene)()) {
        // Taken before the call because a first step runs inside it, at second 0.
        startedAt = w.time().time;
        (cuts.*cutScene)();
    }
    // Runs frames until this many seconds of game time have passed since the start.
    void at(double seconds) {
        while (w.time().time - startedAt < seconds - 1e-6) w.frame(kStep);
    }
    bool shown(const zb::Ref<zb::SceneObject>& o) const { return o->shown(); }
};

// The steps fall between the paired samples: the panel comes between 0.4 and 0.6 s, and the
// hand-back between 8.4 and 8.6 s. The figure is hidden from the call until the hand-back.
TEST_F(CutsceneStage, CutScene1StepsInOrder) {
    start(&AllCutScens::CutScene1);
    EXPECT_FALSE(shown(gm.Character)) << "step 1 runs inside the call";
    at(0.4);
    EXPECT_FALSE(shown(gm.CutScenePannel));
    at(0.6);
    EXPECT_TRUE(shown(gm.CutScenePannel));
    EXPECT_TRUE(shown(cuts.Cutscne1objs));
    EXPECT_TRUE(shown(cuts.tutorialObjects));
    at(1.6);
    EXPECT_FALSE(shown(cuts.tutorialObjects));
    EXPECT_TRUE(shown(gm.MainCamera));
    at(3.6);
    EXPECT_FALSE(shown(gm.MainCamera));
    at(8.4);
    EXPECT_TRUE(shown(gm.CutScenePannel));
    EXPECT_FALSE(shown(gm.Character));
    at(8.6);
    EXPECT_FALSE(shown(gm.CutScenePannel));
    EXPECT_TRUE(shown(gm.Character));
    EXPECT_TRUE(shown(gm.MainCamera));
    EXPECT_FALSE(shown(cuts.Cutscne1objs));
    EXPECT_FALSE(shown(gm.info));
    at(10.7);
    EXPECT_TRUE(shown(gm.info)) << "the instruction card follows 2 s after the hand-back";
}

// Three lines of four seconds each fill 12 s. The box closes then, and the hand-back follows a
// second later.
TEST_F(CutsceneStage, CutScene3TellsTheDialogueThenHandsBackAtTheStart) {
    start(&AllCutScens::CutScene3);
    EXPECT_TRUE(shown(gm.DialogueBox));
    EXPECT_TRUE(shown(cuts.Cutscene3objs));
    struct Line {
        double at;
        const char* text;
    };
    // A line is sampled as it appears and again just before it gives way, as at 0 and 3.9 s. For 0
    // the loop in `at` runs no frame, so the first line must be there as soon as the call returns.
    for (const Line& l : {Line{0, "Hurry Up Pellam What are you doing"}, Line{3.9, "Hurry Up Pellam What are you doing"},
                          Line{4.1, "You are getting late for the school"}, Line{8.1, "Ok Mom Getting up now"},
                          Line{11.9, "Ok Mom Getting up now"}}) {
        at(l.at);
        EXPECT_EQ(gm.DialogueText->text, l.text) << "at " << l.at << " s";
    }
    EXPECT_TRUE(cuts.Cutscene3objs->child(2)->get<zb::Animator>()->getBool("up"));
    EXPECT_FALSE(cuts.Cutscene3objs->child(0)->get<zb::Animator>()->getBool("talk"));
    EXPECT_TRUE(shown(gm.DialogueBox));
    at(12.1);
    EXPECT_FALSE(shown(gm.DialogueBox));
    // The group outlasts the dialogue box: still shown at 12.1 s, gone by 13.1 s.
    EXPECT_TRUE(shown(cuts.Cutscene3objs));
    at(13.1);
    EXPECT_FALSE(shown(cuts.Cutscene3objs));
    EXPECT_FALSE(shown(gm.CutScenePannel));
    EXPECT_TRUE(shown(gm.Character));
    EXPECT_EQ(gm.Character->transform().position(), (zb::Vec3{4, 0, 7})) << "placed at level 3's start";
    // The stage gives the camera no target, so this one comes from the cut-scene.
    EXPECT_EQ(camera->target, gm.Character);
}

// The driving controls vanish inside the call and return about two seconds after the camera is
// back in follow mode, at 8 s against 6 s.
TEST_F(CutsceneStage, CutScene4SwitchesTheCameraAndRestoresDrivingControls) {
    start(&AllCutScens::CutScene4);
    zb::SceneObject& controls = gm.vehicleControlsCanvas->object();
    EXPECT_FALSE(controls.shown());
    at(2.1);
    EXPECT_EQ(camera->Switch, 2);
    at(3.1);
    EXPECT_TRUE(shown(gm.CutScenePannel));
    at(6.1);
    EXPECT_EQ(camera->Switch, 0);
    EXPECT_FALSE(shown(gm.CutScenePannel));
    EXPECT_FALSE(controls.shown());
    at(8.1);
    EXPECT_TRUE(controls.shown());
    // The canvas has an enabled flag apart from its object's shown flag, and the controls need
    // both.
    EXPECT_TRUE(gm.vehicleControlsCanvas->enabled());
}

// The props go at about 0.5, 2.5 and 4.5 s, and cut-scene 2 takes over at about 8.5 s. It hands
// back 3.5 s into its own run, hence the check at 12.1 s.
TEST_F(CutsceneStage, CutScene5RemovesThreePropsThenPlaysCutScene2) {
    zb::SceneObject& props = *cuts.Cutscnen4objs;
    start(&AllCutScens::CutScene5);
    struct Step {
        double at;
        int children;
    };
    for (const Step& s : {Step{0.4, 5}, Step{0.6, 4}, Step{2.6, 3}, Step{4.4, 3}, Step{4.6, 2}}) {
        at(s.at);
        EXPECT_EQ(props.transform().childCount(), s.children) << "at " << s.at << " s";
    }
    // The remaining children close up after each removal, so child 1 is now the prop made as
    // number 4, and those removed were 1, 2 and 3.
    EXPECT_EQ(props.child(0)->name(), "Cutscnen4objs.0");
    EXPECT_EQ(props.child(1)->name(), "Cutscnen4objs.4");
    at(8.4);
    EXPECT_TRUE(shown(cuts.Cutscnen4objs));
    EXPECT_FALSE(shown(cuts.Cutscene2objs));
    at(8.6);
    EXPECT_FALSE(shown(cuts.Cutscnen4objs));
    EXPECT_TRUE(shown(cuts.Cutscene2objs));
    EXPECT_FALSE(shown(gm.Character));
    at(12.1);
    EXPECT_FALSE(shown(cuts.Cutscene2objs));
    EXPECT_TRUE(shown(gm.Character));
    EXPECT_FALSE(shown(gm.CutScenePannel));
}

TEST_F(CutsceneStage, PauseHoldsEveryLaterStep) {
    start(&AllCutScens::CutScene2);
    at(1);
    // `at` must not be called while the scale is 0: it waits for game time, which stands still,
    // and would loop forever.
    w.setTimeScale(0);
    runFrames(w, 300);  // five real seconds paused
    w.setTimeScale(1);
    // Only 1 s of the scene had passed before the pause, so the panel is still due to go at 3.5 s.
    // Steps timed in real seconds would have finished during the pause.
    at(3.4);
    EXPECT_TRUE(shown(gm.CutScenePannel));
    at(3.6);
    EXPECT_FALSE(shown(gm.CutScenePannel));
}

// What every cut-scene does besides its groups: the minimap goes 0.1 s after the start, the screen
// fades at the fade steps, the instruction card shows 2 s after `Instructions`, and only the
// cut-scenes that end with `StartLevel` put the figure at the level's start.
struct HandBack {
    const char* name;
    void (AllCutScens::*start)();
    // Seconds from the start, in rising order, because they are compared by index with the fades
    // seen.
    std::vector<double> fadesAt;
    // Also sets the length of the run, which ends half a second after the card is due.
    double cardAt;
    bool placedAtStart;
};

// GoogleTest finds this by argument type and prints the name on a failure instead of the raw
// bytes.
void PrintTo(const HandBack& c, std::ostream* os) { *os << "cut-scene " << c.name; }

struct CutsceneHandBack : CutsceneStage, ::testing::WithParamInterface<HandBack> {};

TEST_P(CutsceneHandBack, MapFadesCardAndPlacementComeOnTime) {
    const HandBack& c = GetParam();
    // -1 means not seen yet. If the moment never comes, the value stays and fails the comparison
    // below.
    double mapHiddenAt = -1, cardShownAt = -1;
    std::vector<double> fadesAt;
    bool fading = false;
    start(c.start);
    while (w.time().time - startedAt < c.cardAt + 0.5) {
        w.frame(kStep);
        double t = w.time().time - startedAt;
        if (mapHiddenAt < 0 && !shown(gm.map)) mapHiddenAt = t;
        if (cardShownAt < 0 && shown(gm.instructionOne)) cardShownAt = t;
        bool fadeShown = gm.f_image->object().shown();
        // Counts a fade only when it goes from hidden to shown, so one that lasts many frames is
        // entered once.
        if (fadeShown && !fading) fadesAt.push_back(t);
        fading = fadeShown;
    }
    constexpr double kFrames = 2.5 * kStep;  // a fade shows one frame after its call
    EXPECT_NEAR(mapHiddenAt, 0.1, kFrames);
    EXPECT_NEAR(cardShownAt, c.cardAt, kFrames);
    // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(fadesAt.size(), c.fadesAt.size());
    for (size_t i = 0; i < fadesAt.size(); ++i) EXPECT_NEAR(fadesAt[i], c.fadesAt[i], kFrames) << "fade " << i;
    // A figure that was not placed is still at the origin, where it was created.
    zb::Vec3 expected = c.placedAtStart ? zb::Vec3{4, 0, 7} : zb::Vec3{};
    EXPECT_EQ(gm.Character->transform().position(), expected);
}

// The card is due 2 s after the hand-back: cut-scene 2 hands back at 3.5 s and shows it at 5.5 s.
// Five plays Two from 8.5 s on, so its second fade comes at 8.5 + 3 = 11.5 s and its card at 8.5 +
// 5.5 = 14 s. A change to Two's timing must be carried into both rows.
INSTANTIATE_TEST_SUITE_P(
    Cutscene, CutsceneHandBack,
    ::testing::Values(HandBack{"One", &AllCutScens::CutScene1, {7.5}, 10.5, false},
                      HandBack{"Two", &AllCutScens::CutScene2, {3}, 5.5, true},
                      HandBack{"Three", &AllCutScens::CutScene3, {}, 15, true},
                      HandBack{"Four", &AllCutScens::CutScene4, {}, 8, false},
                      HandBack{"Five", &AllCutScens::CutScene5, {7.5, 11.5}, 14, true}),
    [](const ::testing::TestParamInfo<HandBack>& info) { return std::string(info.param.name); });

}  // namespace
