#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/Allads.hpp"
#include "cameras/AllCutScens.hpp"
#include "cameras/LooseCam.hpp"
#include "cameras/SuccessCamera.hpp"
#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "menus/CLProgress.hpp"
#include "menus/watchvideo.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Quat.hpp"
#include "platform/packages/BannerBridge.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "scenes/MainScene.hpp"
#include "player/JoystickEvent.hpp"
#include "player/Person.hpp"

using namespace zb;

namespace {

constexpr float kStep = 1.0f / 60;

// The play scene as the loading scene brings it up, on the level `quest` (0-based), with
// stand-ins for the scenes its exits lead to.
struct PlayScene {
    std::unique_ptr<World> w = std::make_unique<World>();
    explicit PlayScene(int quest = 0, bool tutorialSeen = true) {
        w->prefs().setInt("Quest", quest);
        if (tutorialSeen) w->prefs().setInt("TutorialSeen", 1);
        for (const char* name : {"MainMenu", "Loading", "CrazylevelScene"}) w->scenes().add(name, [](World&) {});
        EXPECT_TRUE(w->scenes().loadNow("MainScene"));
    }
    GameManager& gm() const {
        GameManager* found = w->findComponent<GameManager>(true);
        if (!found) throw std::runtime_error("no GameManager in the scene");
        return *found;
    }
    SceneObject& at(const std::string& path) const {
        SceneObject* o = w->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) w->frame(kStep);
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : w->log().lines())
            if (line.rfind("Error", 0) == 0) out.push_back(line);
        return out;
    }
};

// Every reference field of the level director, with the object it must name: the scene's
// convention is that the object a field refers to carries the field's name.
TEST(MainScene, WiresEveryDirectorFieldToTheObjectOfItsName) {
    PlayScene s;
    GameManager& gm = s.gm();
    struct Field {
        const char* name;
        SceneObject* target;
    };
    const Field objects[] = {
        {"Bucket", gm.Bucket.get()}, {"book", gm.book.get()}, {"parkBlink", gm.parkBlink.get()},
        {"Bag", gm.Bag.get()}, {"DialogueBox", gm.DialogueBox.get()}, {"CutScenePannel", gm.CutScenePannel.get()},
        {"tobecontinue", gm.tobecontinue.get()}, {"Driver", gm.Driver.get()}, {"SprintBtn", gm.SprintBtn.get()},
        {"timeUpImage", gm.timeUpImage.get()}, {"MainCamera", gm.MainCamera.get()}, {"washBtn", gm.washBtn.get()},
        {"youLoose", gm.youLoose.get()}, {"info", gm.info.get()}, {"timerBackImage", gm.timerBackImage.get()},
        {"pauseImage", gm.pauseImage.get()}, {"winGameImage", gm.winGameImage.get()},
        {"carDamageBackground", gm.carDamageBackground.get()}, {"timesupBackground", gm.timesupBackground.get()},
        {"rateUsPopup", gm.rateUsPopup.get()}, {"instructionOne", gm.instructionOne.get()},
        {"SkipLevel", gm.SkipLevel.get()}, {"pauseButton", gm.pauseButton.get()},
        {"TutorialPanel", gm.TutorialPanel.get()}, {"Tutorialtxt1", gm.Tutorialtxt1.get()},
        {"Tutorialtxt2", gm.Tutorialtxt2.get()}, {"Tutorialtxt3", gm.Tutorialtxt3.get()},
        {"Tutorialtxt4", gm.Tutorialtxt4.get()}, {"Tutorialtxt5", gm.Tutorialtxt5.get()}, {"map", gm.map.get()},
        {"skipLevel2", gm.skipLevel2.get()}, {"infoBtn", gm.infoBtn.get()}, {"Character", gm.Character.get()},
        {"JoyStick", gm.JoyStick.get()}, {"house", gm.house.get()}, {"houseInside", gm.houseInside.get()},
        {"School", gm.School.get()}, {"InfoInstruction", gm.InfoInstruction.get()},
        // Components: the object of the field's name carries them.
        {"DialogueText", gm.DialogueText ? &gm.DialogueText->object() : nullptr},
        {"vehicleControlsCanvas", gm.vehicleControlsCanvas ? &gm.vehicleControlsCanvas->object() : nullptr},
        {"timeLeft", gm.timeLeft ? &gm.timeLeft->object() : nullptr},
        {"instructionText", gm.instructionText ? &gm.instructionText->object() : nullptr},
        {"resumeCounter", gm.resumeCounter ? &gm.resumeCounter->object() : nullptr},
        {"InfoText", gm.InfoText ? &gm.InfoText->object() : nullptr},
        {"f_image", gm.f_image ? &gm.f_image->object() : nullptr},
    };
    for (const Field& f : objects) {
        ASSERT_NE(f.target, nullptr) << f.name << " is not set";
        EXPECT_EQ(f.target->name(), f.name) << "field " << f.name << " names another object";
    }
    EXPECT_TRUE(gm.tutorialBtn && gm.tutorialbtn2 && gm.cutscneObject);
    EXPECT_FALSE(gm.click.empty());

    struct Array {
        const char* name;
        const std::vector<GameManager::ObjectRef>& refs;
        size_t atLeast;
    };
    for (const Array& a : {Array{"levels", gm.levels, 12}, {"LevelPositions", gm.LevelPositions, 12},
                           {"busPos", gm.busPos, 4}, {"mud", gm.mud, 4}, {"playerCar", gm.playerCar, 1},
                           {"CarPositions", gm.CarPositions, 1}}) {
        EXPECT_GE(a.refs.size(), a.atLeast) << a.name;
        for (size_t i = 0; i < a.refs.size(); ++i) EXPECT_TRUE(a.refs[i]) << a.name << "[" << i << "]";
    }
    for (int i = 0; i < 12; ++i) EXPECT_EQ(gm.levels[i]->name(), "Level" + std::to_string(i + 1));
    EXPECT_EQ(gm.Character->tag(), "Player");
    EXPECT_EQ(gm.Driver->tag(), "Player");
}

// The other classes' references, and the components the director looks up on its objects.
TEST(MainScene, WiresTheMissionLogicPackagesAndAdObjects) {
    PlayScene s;
    GameManager& gm = s.gm();
    for (SceneObject* body : {gm.Character.get(), gm.Driver.get(), gm.playerCar[0].get()}) {
        SCOPED_TRACE(body->name());
        ASSERT_NE(body->get<Person>(), nullptr);
        EXPECT_TRUE(body->get<Person>()->GM == &gm);
        EXPECT_NE(body->get<Collider>(), nullptr);
        EXPECT_NE(body->get<RigidBody>(), nullptr);
    }
    for (SceneObject* walker : {gm.Character.get(), gm.Driver.get()}) {
        EXPECT_NE(walker->get<JoystickEvent>(), nullptr) << walker->name();
        EXPECT_NE(walker->get<Animator>(), nullptr) << walker->name();
        EXPECT_TRUE(walker->get<RigidBody>()->isKinematic) << walker->name();
    }
    SceneObject& director = gm.object();
    EXPECT_TRUE(director.get<CLProgress>() && director.get<watchvideo>() && director.get<SoundSource>());
    auto* stick = gm.JoyStick->get<Joystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->verticalTarget == gm.Character.get());
    ASSERT_NE(gm.map->get<Minimap>(), nullptr);
    EXPECT_TRUE(gm.map->get<Minimap>()->followTarget == gm.Character.get());
    EXPECT_NE(gm.f_image->object().get<PanelOpacity>(), nullptr);
    EXPECT_NE(gm.parkBlink->get<Animator>(), nullptr);
    EXPECT_NE(gm.parkBlink->get<Image>(), nullptr);

    s.run(kStep);
    EXPECT_TRUE(gm.AdsObj);
    EXPECT_TRUE(Allads::instance);
}

// What the mission logic reads by position: child 0 of a level is its goal chain, child 1 its
// kids; only the first goal is shown; each stop of the chain has its kid.
TEST(MainScene, LevelRootsHoldTheirGoalChainAndKids) {
    PlayScene s;
    GameManager& gm = s.gm();
    const char* firstGoal[] = {"WashFace", "sit",      "BagPick",    "CheckPoint", "BookPick",   "BookPick",
                               "finishLine", "sit",    "CheckPoint", "sit",        "CheckPoint", "sit"};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("Level" + std::to_string(i + 1));
        SceneObject& root = *gm.levels[i];
        EXPECT_FALSE(root.shown());
        SceneObject* goals = root.child(0);
        SceneObject* kids = root.child(1);
        ASSERT_TRUE(goals && kids);
        ASSERT_GE(goals->transform().childCount(), 1);
        EXPECT_EQ(goals->child(0)->tag(), firstGoal[i]);
        int stops = 0;
        for (int g = 0; g < goals->transform().childCount(); ++g) {
            SceneObject& goal = *goals->child(g);
            EXPECT_EQ(goal.shown(), g == 0) << goal.name();
            if (goal.tag() == "KidPick") ++stops;
            if (auto* trigger = goal.get<Collider>()) {
                EXPECT_TRUE(trigger->isTrigger()) << goal.name();
            }
        }
        EXPECT_EQ(kids->transform().childCount(), stops);
        for (int k = 0; k < kids->transform().childCount(); ++k) EXPECT_FALSE(kids->child(k)->shown());
    }
    // Level 6 cleans the four named spots; levels 5 and 7 sit down on the goal after the finish line.
    SceneObject& cleaning = *gm.levels[5]->child(0);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(cleaning.child(n)->name(), "BMud" + std::to_string(n));
    for (int level : {5, 7}) {
        SceneObject& chain = *gm.levels[level - 1]->child(0);
        int last = chain.transform().childCount() - 1;
        EXPECT_EQ(chain.child(last - 1)->tag(), "finishLine");
    }
    // The bag target is child 1 of the bag goal.
    EXPECT_NE(gm.levels[2]->child(0)->child(0)->child(1), nullptr);
}

TEST(MainScene, CamerasAndCutSceneGroupsAreReadyForTheirSequences) {
    PlayScene s;
    GameManager& gm = s.gm();
    auto* follow = gm.MainCamera->get<VehicleCamera>();
    auto* result = gm.MainCamera->get<SuccessCamera>();
    auto* main = gm.MainCamera->get<Camera>();
    ASSERT_TRUE(follow && result && main);
    EXPECT_GE(follow->cameraSwitchView.size(), 3u);
    EXPECT_TRUE(follow->target);
    EXPECT_FALSE(result->enabled());
    EXPECT_TRUE(result->camLook && result->GM);

    AllCutScens& cuts = *gm.cutscneObject;
    EXPECT_TRUE(cuts.GM);
    for (auto* group : {&cuts.Cutscne1objs, &cuts.Cutscene2objs, &cuts.Cutscene3objs, &cuts.Cutscnen4objs,
                        &cuts.tutorialObjects}) {
        ASSERT_TRUE(*group);
        SceneObject& g = **group;
        EXPECT_FALSE(g.shown()) << g.name();
        auto* own = g.getInChildren<Camera>(true);
        ASSERT_NE(own, nullptr) << g.name() << " has no camera of its own";
        EXPECT_GT(own->depth, main->depth) << g.name();
    }
    SceneObject& dialogue = *cuts.Cutscene3objs;
    ASSERT_NE(dialogue.child(0)->get<Animator>(), nullptr);
    ASSERT_NE(dialogue.child(2)->get<Animator>(), nullptr);
    EXPECT_TRUE(dialogue.child(0)->get<Animator>()->getBool("talk"));
    EXPECT_GE(cuts.Cutscnen4objs->transform().childCount(), 4);
}

// The authored opening state: what the director does not hide itself starts hidden.
TEST(MainScene, PanelsAndOverlaysStartHidden) {
    PlayScene s;
    for (const char* path : {"info", "instructionOne", "InfoInstruction", "pauseImage", "winGameImage",
                             "timesupBackground", "carDamageBackground", "SkipLevel", "skipLevel2", "rateUsPopup",
                             "timeUpImage", "youLoose", "tobecontinue", "CutScenePannel", "DialogueBox", "f_image",
                             "washBtn", "parkBlink", "Tutorialtxt2", "Tutorialtxt5", "pauseButton", "infoBtn",
                             "timerBackImage", "SprintBtn"})
        EXPECT_FALSE(s.at(path).shown()) << path;
    EXPECT_TRUE(s.at("map").shown());
    EXPECT_TRUE(s.at("Tutorialtxt1").shown());
}

// Each level's set-up, opening, win and crash run on this scene to their panels without an
// error line (a behaviour meeting a destroyed or unset reference logs one). The longest opening,
// level 8's, reaches its card after 14 s.
TEST(MainScene, EveryLevelPlaysThroughToItsPanelsWithoutErrors) {
    for (int quest = 0; quest < 12; ++quest) {
        for (bool crash : {false, true}) {
            SCOPED_TRACE("Quest " + std::to_string(quest) + (crash ? ", crash" : ", win"));
            PlayScene s(quest);
            s.run(16);
            EXPECT_TRUE(s.gm().levels[quest]->shown());
            EXPECT_TRUE(s.at("instructionOne").shownInHierarchy());
            s.gm().startOk();
            (crash ? s.gm().damage : s.gm().win) = true;
            s.run(8);
            EXPECT_TRUE(s.at(crash ? "carDamageBackground" : "winGameImage").shownInHierarchy());
            EXPECT_EQ(s.errors(), std::vector<std::string>{});
        }
    }
}

// A tap on the centre of each panel button, with its panel on screen, runs its operation.
// Level 5 opens without a cut-scene, so nothing covers the HUD.
TEST(MainScene, EveryPanelButtonReachesItsOperation) {
    using Check = std::function<bool(PlayScene&, const Ref<GameManager>& before)>;
    auto shownNow = [](const char* path) {
        return Check([path](PlayScene& s, const Ref<GameManager>&) { return s.at(path).shownInHierarchy(); });
    };
    auto hiddenNow = [](const char* path) {
        return Check([path](PlayScene& s, const Ref<GameManager>&) { return !s.at(path).shownInHierarchy(); });
    };
    auto sceneIs = [](const char* name) {
        return Check([name](PlayScene& s, const Ref<GameManager>&) { return s.w->scenes().activeName() == name; });
    };
    auto reloaded = Check([](PlayScene& s, const Ref<GameManager>& before) {
        return !before && s.w->findComponent<GameManager>(true) != nullptr;
    });
    struct Row {
        const char* button;
        std::vector<const char*> show;
        Check effect;
    };
    const Row rows[] = {
        {"pauseButton", {"pauseButton"}, shownNow("pauseImage")},
        {"infoBtn", {"infoBtn"}, shownNow("InfoInstruction")},
        {"instructionOne/startOk", {"info", "instructionOne"}, shownNow("timerBackImage")},
        {"InfoInstruction/InfoOk", {"info", "InfoInstruction"}, hiddenNow("info")},
        {"pauseImage/resumeGame", {"pauseImage"}, hiddenNow("pauseImage")},
        {"pauseImage/restart", {"pauseImage"}, reloaded},
        {"pauseImage/Home", {"pauseImage"}, sceneIs("MainMenu")},
        {"winGameImage/nextLevel", {"winGameImage"}, sceneIs("Loading")},
        {"winGameImage/HomeSuccess", {"winGameImage"}, sceneIs("MainMenu")},
        {"timesupBackground/restart", {"timesupBackground"}, reloaded},
        {"timesupBackground/Home", {"timesupBackground"}, sceneIs("MainMenu")},
        {"carDamageBackground/restart", {"carDamageBackground"}, reloaded},
        {"carDamageBackground/Home", {"carDamageBackground"}, sceneIs("MainMenu")},
        {"SkipLevel/watchVideo", {"SkipLevel"}, sceneIs("CrazylevelScene")},
        {"SkipLevel/NoSkip", {"SkipLevel"}, shownNow("timesupBackground")},
        {"skipLevel2/watchVideo", {"skipLevel2"}, sceneIs("CrazylevelScene")},
        {"skipLevel2/NoSkip", {"skipLevel2"}, shownNow("carDamageBackground")},
        {"rateUsPopup/rateUs", {"rateUsPopup"}, hiddenNow("rateUsPopup")},
        {"rateUsPopup/noRate", {"rateUsPopup"}, hiddenNow("rateUsPopup")},
        {"Tutorialtxt5/tutorialEnd", {"TutorialPanel", "Tutorialtxt5"}, hiddenNow("TutorialPanel")},
        {"Tutorialtxt1/btnOK", {"TutorialPanel"}, shownNow("f_image")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        PlayScene s(4);
        s.run(0.5f);
        Ref<GameManager> before = s.gm();
        for (const char* path : row.show) s.at(path).setShown(true);
        ASSERT_TRUE(s.w->ui().tapObject(s.at(row.button))) << "the tap did not reach the button";
        s.run(0.5f);  // scene loads and the rewarded video's report come in later frames
        EXPECT_TRUE(row.effect(s, before));
        EXPECT_EQ(s.errors(), std::vector<std::string>{});
    }
}

// Notes the tags of the zones its body enters.
struct ZoneLog : Behaviour {
    std::vector<std::string> tags;
    void onZoneEnter(Collider& zone) override { tags.push_back(zone.object().tag()); }
};

// The walker, moved by the joystick alone from its start, walks into its first zone: the
// levels on foot put it straight ahead (on level 7 that is the teacher's sight).
TEST(MainScene, WalkingStraightFromTheStartEntersTheFirstZone) {
    const std::pair<int, const char*> levels[] = {{1, "WashFace"}, {2, "sit"},  {3, "BagPick"}, {6, "BookPick"},
                                                  {7, "Detect"},   {8, "sit"},  {9, "CheckPoint"},
                                                  {10, "sit"},     {12, "sit"}};
    for (auto [level, tag] : levels) {
        SCOPED_TRACE("Level " + std::to_string(level));
        PlayScene s(level - 1);
        s.run(16);
        s.gm().startOk();
        auto& log = s.gm().Character->add<ZoneLog>();
        s.w->input().setStick(Vec2{0, 1});
        s.run(4);
        EXPECT_NE(std::find(log.tags.begin(), log.tags.end(), tag), log.tags.end());
    }
}

// The result shot of the levels without a vehicle shot circles camLook: it must be on the
// figure the player steered at the end, the driver in level 6 and the child in the others,
// wherever the stick took it.
TEST(MainScene, ResultShotLooksAtTheSteeredFigureAtTheEnd) {
    for (int level : {1, 5, 6, 7, 9}) {
        SCOPED_TRACE("Level " + std::to_string(level));
        PlayScene s(level - 1);
        s.run(16);
        GameManager& gm = s.gm();
        gm.startOk();
        s.w->input().setStick(Vec2{0, 1});
        s.run(1);
        s.w->input().setStick(std::nullopt);
        gm.win = true;
        s.run(1);

        auto* result = gm.MainCamera->get<SuccessCamera>();
        ASSERT_TRUE(result->enabled());
        EXPECT_TRUE(result->Player == result->camLook.get());
        Vec3 figure = gm.Character->transform().position();
        Vec3 look = result->camLook->transform().position();
        EXPECT_LT(Vec3::distance(look, figure + Vec3{0, 1, 0}), 0.1f);
        const Transform& cam = gm.MainCamera->transform();
        Vec3 forward = cam.rotation() * Vec3::forward();
        EXPECT_GT(forward.dot((figure - cam.position()).normalized()), 0.95f);
    }
}

// Whether a point shows in a camera's picture at 16:9, clear of the cut-scene bars that cover
// the top and bottom of the screen, and near enough to be more than a speck.
::testing::AssertionResult framed(const SceneObject& camObj, Vec3 point) {
    const Transform& t = camObj.transform();
    Vec3 local = t.rotation().inverse() * (point - t.position());
    float halfHeight = std::tan(camObj.get<Camera>()->fieldOfView / 2 * 3.14159265f / 180);
    float across = local.x / local.z, up = local.y / local.z;
    if (local.z > 0 && std::abs(up) < 0.7f * halfHeight && std::abs(across) < 0.8f * halfHeight * 16 / 9 &&
        local.length() < 45)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "seen at (" << across << ", " << up << ") in depth " << local.z;
}

// Cut-scene 4 shows the bus at its start through fixed view 2, on the road and on the course.
TEST(MainScene, TheDrivingOpeningsShowTheBusInViewTwo) {
    for (int level : {4, 11}) {
        SCOPED_TRACE("Level " + std::to_string(level));
        PlayScene s(level - 1);
        s.run(5);
        GameManager& gm = s.gm();
        EXPECT_EQ(gm.MainCamera->get<VehicleCamera>()->Switch, 2);
        EXPECT_TRUE(framed(*gm.MainCamera, gm.playerCar[0]->transform().position()));
    }
}

// Where a point shows on the 1280 × 720 screen, from the top, through a camera.
float screenY(const SceneObject& camObj, Vec3 point) {
    const Transform& t = camObj.transform();
    Vec3 local = t.rotation().inverse() * (point - t.position());
    float halfHeight = std::tan(camObj.get<Camera>()->fieldOfView / 2 * 3.14159265f / 180);
    return 360 - local.y / local.z / halfHeight * 360;
}

// The time-over and crash pictures stay bright over the fail and skip panels that follow them:
// they are drawn after those panels' dimmed backdrops, above their cards.
TEST(MainScene, MomentPicturesShowOverTheFailPanels) {
    PlayScene s;
    GameManager& gm = s.gm();
    SceneObject& canvas = *gm.timeUpImage->transform().parent();
    auto order = [&](const SceneObject& o) {
        for (int i = 0; i < canvas.transform().childCount(); ++i)
            if (canvas.child(i) == &o) return i;
        return -1;
    };
    for (const SceneObject* picture : {gm.timeUpImage.get(), gm.youLoose.get()})
        for (const SceneObject* panel :
             {gm.timesupBackground.get(), gm.carDamageBackground.get(), gm.SkipLevel.get(), gm.skipLevel2.get()}) {
            EXPECT_GT(order(*picture), order(*panel)) << picture->name() << " under " << panel->name();
            const UiRect& card = *panel->findChild("card")->get<UiRect>();
            const UiRect& r = *picture->get<UiRect>();
            EXPECT_LE(r.position.y + r.size.y, card.position.y) << picture->name() << " on " << panel->name();
        }
}

// Cut-scene 2 looks from one fixed spot at the bus the driver walks to, in every level it opens
// (level 8 reaches it after cut-scene 5).
TEST(MainScene, CutSceneTwoShowsTheBusOfEveryLevelItOpens) {
    for (int level : {2, 8, 10, 12}) {
        SCOPED_TRACE("Level " + std::to_string(level));
        PlayScene s(level - 1);
        GameManager& gm = s.gm();
        SceneObject& group = *gm.cutscneObject->Cutscene2objs;
        for (float t = 0; t < 12 && !group.shownInHierarchy(); t += kStep) s.w->frame(kStep);
        ASSERT_TRUE(group.shownInHierarchy());
        const SceneObject& cam = s.at("Cutscene2Cam");
        Vec3 bus = gm.playerCar[0]->transform().position();
        EXPECT_TRUE(framed(cam, bus));
        EXPECT_TRUE(framed(cam, bus + Vec3{0, 0, 3}));
        EXPECT_TRUE(framed(cam, bus - Vec3{0, 0, 3}));
    }
}

// Cut-scene 3's camera drifts down, left and forward through its 13 s: the mother and the child
// stay in the picture between the bars and above the subtitles, and it never reaches the floor.
TEST(MainScene, CutSceneThreeKeepsMotherAndChildInThePicture) {
    PlayScene s(2);
    GameManager& gm = s.gm();
    SceneObject& group = *gm.cutscneObject->Cutscene3objs;
    const SceneObject& cam = s.at("Cutscene3Cam");
    const float subtitlesTop = gm.DialogueBox->get<UiRect>()->position.y;
    s.run(0.1f);
    for (int second = 0; second < 13; ++second) {
        SCOPED_TRACE("at " + std::to_string(second) + " s");
        ASSERT_TRUE(group.shownInHierarchy());
        EXPECT_GT(cam.transform().position().y, 0.7f);
        for (const SceneObject* figure : {group.child(0), group.child(2)}) {
            Vec3 feet = figure->transform().position();
            for (Vec3 p : {feet + Vec3{0, 0.3f, 0}, feet + Vec3{0, 1.1f, 0}}) {
                EXPECT_TRUE(framed(cam, p)) << figure->name();
                EXPECT_LT(screenY(cam, p), subtitlesTop) << figure->name();
            }
        }
        s.run(1);
    }
}

// Cut-scene 5 faces the school's door from the lot: the kids coming out and the gate they pass
// are all in the picture, large enough to read.
TEST(MainScene, CutSceneFiveShowsTheKidsAtTheSchoolGate) {
    PlayScene s(7);
    s.run(0.1f);
    SceneObject& group = *s.gm().cutscneObject->Cutscnen4objs;
    ASSERT_TRUE(group.shownInHierarchy());
    const SceneObject& cam = s.at("Cutscene5Cam");
    for (const char* name : {"LeavingKid1", "LeavingKid2", "LeavingKid3", "SchoolGate"}) {
        Vec3 at = group.findChild(name)->transform().position() + Vec3{0, 1, 0};
        EXPECT_TRUE(framed(cam, at)) << name;
        EXPECT_LT(Vec3::distance(at, cam.transform().position()), 10.0f) << name;
    }
}

// The stick and its knob show only while the joystick is on: not through the openings, nor in
// the levels at the wheel, where the knob would sit on the steering pads.
TEST(MainScene, TheStickKnobShowsOnlyWhileTheStickIsOn) {
    for (int level : {1, 4}) {
        SCOPED_TRACE("Level " + std::to_string(level));
        PlayScene s(level - 1);
        GameManager& gm = s.gm();
        const Image& knob = *s.at("JoyStick/knob").get<Image>();
        s.run(2);
        EXPECT_FALSE(knob.enabled());
        s.run(14);
        gm.startOk();
        s.run(3);
        EXPECT_EQ(knob.enabled(), gm.JoyStick->get<Joystick>()->activated);
        EXPECT_EQ(knob.enabled(), level == 1);
    }
}

// The fade and the tutorial lie under the pause panel: paused during either, Resume and Home
// still take the tap.
TEST(MainScene, PausedDuringTheFadeOrTheTutorialResumeAndHomeAreTappable) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fade" : "tutorial");
        PlayScene s(0, false);
        s.run(0.2f);
        if (fade) s.gm().ImageFade();
        s.run(0.3f);
        EXPECT_TRUE(s.at(fade ? "f_image" : "TutorialPanel").shownInHierarchy());
        s.gm().pauseMenu();
        ASSERT_TRUE(s.w->ui().tapObject(s.at("pauseImage/resumeGame")));
        EXPECT_FALSE(s.at("pauseImage").shown());
        s.gm().pauseMenu();
        ASSERT_TRUE(s.w->ui().tapObject(s.at("pauseImage/Home")));
        s.run(0.1f);
        EXPECT_EQ(s.w->scenes().activeName(), "MainMenu");
    }
}

// The on-foot buttons reach their functions: a finger held on sprint sprints until it lifts,
// Shift does the same, the wash button runs the water.
TEST(MainScene, OnFootButtonsReachTheirFunctions) {
    PlayScene s(0);
    s.run(16);
    s.gm().startOk();
    s.run(0.5f);
    const auto& rect = *s.at("SprintBtn").get<UiRect>();
    s.w->input().queuePointer(rect.centre(), true);
    s.run(0.1f);
    EXPECT_TRUE(s.gm().Character->get<JoystickEvent>()->sprint);
    s.w->input().queuePointer({640, 360}, false);
    s.run(0.1f);
    EXPECT_FALSE(s.gm().Character->get<JoystickEvent>()->sprint);
    s.w->input().queueKey(Key::Shift, true);
    s.run(0.1f);
    EXPECT_FLOAT_EQ(s.gm().JoyStick->get<Joystick>()->moveSpeed, 5);
    s.w->input().queueKey(Key::Shift, false);
    s.run(0.1f);
    EXPECT_FLOAT_EQ(s.gm().JoyStick->get<Joystick>()->moveSpeed, 3);

    s.at("washBtn").setShown(true);
    ASSERT_TRUE(s.w->ui().tapObject(s.at("washBtn")));
    EXPECT_TRUE(s.at("WashWater").shownInHierarchy());
    EXPECT_EQ(s.errors(), std::vector<std::string>{});
}

// The losing camera rides along with the bus wherever it is driven, keeps looking at it, and
// never takes the picture from the main camera.
TEST(MainScene, TheLosingCameraStaysByTheDrivenBus) {
    PlayScene s(3);
    s.run(16);
    GameManager& gm = s.gm();
    gm.startOk();
    s.run(1);
    SceneObject& bus = *gm.playerCar[0];
    Vec3 start = bus.transform().position();
    s.w->input().setDrive(1, 0);
    s.run(4);
    s.w->input().setDrive(0, 0);
    s.run(0.5f);
    ASSERT_GT(Vec3::distance(bus.transform().position(), start), 15.0f) << "the bus was not driven off";

    SceneObject& loose = s.w->findComponent<LooseCam>(true)->object();
    Vec3 toBus = bus.transform().position() - loose.transform().position();
    EXPECT_LT(toBus.length(), 6.0f);
    EXPECT_GT((loose.transform().rotation() * Vec3::forward()).dot(toBus.normalized()), 0.99f);
    EXPECT_FALSE(loose.get<Camera>()->enabled());
}

// The interstitial after the card's OK suspends the game as a phone app is suspended under it:
// the countdown stands, the bus takes no pedal and Escape does not pause; closing it resumes.
TEST(MainScene, AFullScreenAdSuspendsTheGameUnderIt) {
    PlayScene s(3);
    s.w->settings().set("ad-panels", "on");
    s.run(16);
    GameManager& gm = s.gm();
    ASSERT_TRUE(s.w->ui().tapObject(s.at("instructionOne/startOk")));
    s.run(0.1f);
    ASSERT_TRUE(s.at("adPanel").shownInHierarchy());
    const float timer = gm.timer;
    SceneObject& bus = *gm.playerCar[0];
    const Vec3 parked = bus.transform().position();
    s.w->input().setDrive(1, 0);
    s.run(5);
    EXPECT_FLOAT_EQ(gm.timer, timer);
    EXPECT_LT(Vec3::distance(bus.transform().position(), parked), 0.05f);
    s.w->input().queueKey(Key::Escape, true);
    s.run(0.5f);
    EXPECT_FALSE(s.at("pauseImage").shownInHierarchy());

    s.w->input().queueKey(Key::Escape, false);
    s.w->input().setDrive(0, 0);
    ASSERT_TRUE(s.w->ui().tapObject(s.at("adPanel/Close")));
    s.run(1);
    EXPECT_NEAR(gm.timer, timer - 1, 0.05f);
    EXPECT_FALSE(s.w->suspended());
}

// Whenever the rectangle banner is up, it covers no button on screen, no card, and not the
// minimap: it sits at the top left, and they keep clear of it.
TEST(MainScene, TheRectangleBannerCoversNoButtonCardOrMinimap) {
    struct Moment {
        const char* name;
        int quest;
        std::function<void(GameManager&)> reach;
    };
    const Moment moments[] = {
        {"instruction card", 4, [](GameManager&) {}},
        {"information card", 4, [](GameManager& gm) { gm.startOk(), gm.Info(); }},
        {"pause", 4, [](GameManager& gm) { gm.startOk(), gm.pauseMenu(); }},
        {"win", 4, [](GameManager& gm) { gm.startOk(), gm.win = true; }},
        {"crash", 4, [](GameManager& gm) { gm.startOk(), gm.damage = true; }},
        {"time over", 4, [](GameManager& gm) { gm.startOk(), gm.timer = 0.1f; }},
        {"rate prompt", 2, [](GameManager& gm) { gm.startOk(), gm.win = true; }},
        {"driving card", 3, [](GameManager&) {}},
    };
    const float x0 = BannerBridge::kX, y0 = BannerBridge::kY, x1 = x0 + BannerBridge::kWidth,
                y1 = y0 + BannerBridge::kHeight;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        PlayScene s(m.quest);
        s.run(16);
        m.reach(s.gm());
        s.run(12);
        ASSERT_TRUE(s.gm().AdsObj->bannerShown()) << "the banner is up at this moment";
        for (const UiElement& e : s.w->ui().drawList()) {
            const bool mustShow = e.button || e.object->get<Minimap>() || e.object->name() == "card" ||
                                  e.object->name() == "instructionOne" || e.object->name() == "InfoInstruction";
            if (!mustShow || !e.rect || (e.image && !e.image->enabled())) continue;
            const Vec2 p = e.rect->position, size = e.rect->size;
            const bool overlaps = p.x < x1 && p.x + size.x > x0 && p.y < y1 && p.y + size.y > y0;
            EXPECT_FALSE(overlaps) << e.object->name() << " is under the banner";
        }
    }
}

// While a card is up in a driving level the pedals lie under its dimmed backdrop, as the rest
// of the play screen does, and take no taps; in play they take them.
TEST(MainScene, ThePedalsAreDimmedWithTheRestWhileACardIsUp) {
    PlayScene s(3);
    s.run(16);
    GameManager& gm = s.gm();
    gm.startOk();
    s.run(1);
    ASSERT_TRUE(s.w->ui().tapObject(s.at("accelerate"))) << "in play the pedal takes taps";
    gm.Info();
    s.run(0.5f);
    auto order = [&](const std::string& name) {
        auto list = s.w->ui().drawList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].object->name() == name) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(order("info"), 0);
    for (const char* pedal : {"steerLeft", "steerRight", "brake", "accelerate"}) {
        ASSERT_GE(order(pedal), 0) << pedal;
        EXPECT_LT(order(pedal), order("info")) << pedal << " draws over the card's backdrop";
        EXPECT_FALSE(s.w->ui().tapObject(s.at(pedal))) << pedal;
    }
}

}  // namespace

namespace {

// Whether a point stands inside (or within `margin` of) a solid box of the scenery.
const SceneObject* wallAround(const World& w, Vec3 point, float margin) {
    for (const auto& o : w.objects()) {
        const auto* box = o->get<BoxCollider>();
        if (!box || box->isTrigger() || o->layer() != mainscene::kSceneryLayer || !o->shownInHierarchy()) continue;
        Vec3 local = o->transform().rotation().inverse() * (point - o->transform().position()) - box->center();
        Vec3 half = box->size() * 0.5f;
        if (std::abs(local.x) < half.x + margin && std::abs(local.y) < half.y + margin &&
            std::abs(local.z) < half.z + margin)
            return o.get();
    }
    return nullptr;
}

}  // namespace

// Round the bedroom and the bathroom on the stick, turning right and walking on: the follow
// camera never stands in a wall, where the screen would show nothing but its inside.
TEST(MainScene, TheFollowCameraStaysOutOfTheWallsIndoors) {
    PlayScene s(0);
    s.run(16);
    s.gm().startOk();
    const SceneObject& cam = s.at("MainCamera");
    auto hold = [&](Vec2 stick, int frames, int leg) {
        s.w->input().setStick(stick);
        for (int i = 0; i < frames; ++i) {
            s.w->frame(kStep);
            Vec3 at = cam.transform().position();
            const SceneObject* wall = wallAround(*s.w, at, 0.05f);
            ASSERT_EQ(wall, nullptr) << "leg " << leg << ": the camera at " << at.x << ", " << at.y << ", " << at.z
                                     << " is in " << wall->name();
        }
    };
    for (int leg = 0; leg < 16; ++leg) {
        hold(Vec2{1, 0}, 20 + 7 * (leg % 3), leg);
        hold(Vec2{0, 1}, 60, leg);
    }
}

// The rooms one walks in stand on floors of their own, never on the grass outside.
TEST(MainScene, TheHouseAndTheSchoolHaveFloorsOfTheirOwn) {
    PlayScene s(0);
    auto floorUnder = [&](Vec3 p) {
        for (const auto& o : s.w->objects()) {
            const auto* drawn = o->get<zb::Shape>();
            if (!drawn || drawn->kind != zb::Shape::Kind::Box || o->name() == "Ground") continue;
            Vec3 c = o->transform().position(), half = drawn->size * 0.5f;
            if (std::abs(p.x - c.x) < half.x && std::abs(p.z - c.z) < half.z && c.y + half.y > 0 &&
                c.y + half.y < 0.1f)
                return true;
        }
        return false;
    };
    // Up to the foot of each wall (0.3 thick on the outline): no strip of grass shows along it.
    const struct {
        const char* name;
        float halfX, halfZ;
    } rooms[] = {{"house", 6, 5}, {"School", 10, 8}};
    for (const auto& room : rooms) {
        const Vec3 c = s.at(room.name).transform().position();
        const float x = room.halfX - 0.16f, z = room.halfZ - 0.16f;
        for (Vec3 p : {c, c + Vec3{-x, 0, -z}, c + Vec3{x, 0, z}, c + Vec3{-x, 0, z}, c + Vec3{x, 0, -z}})
            EXPECT_TRUE(floorUnder(p)) << room.name << " at " << p.x << ", " << p.z;
    }
}
