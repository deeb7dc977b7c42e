// The bodies the player steers (the child, the driver, the bus), the main camera with its fixed
// views and result camera, the losing camera on the bus, and the cut-scene groups with their
// own cameras.
#include "cameras/AllCutScens.hpp"
#include "cameras/CameraAction.hpp"
#include "cameras/CameraCutscne1.hpp"
#include "cameras/CarBehind.hpp"
#include "cameras/CutScenes.hpp"
#include "cameras/LevelViews.hpp"
#include "cameras/LooseCam.hpp"
#include "cameras/Tutorialcam.hpp"
#include "cameras/cutCam.hpp"
#include "cameras/cutCam3.hpp"
#include "cameras/SuccessCamera.hpp"
#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Figure.hpp"
#include "platform/packages/JoystickRider.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "player/JoystickEvent.hpp"
#include "player/Person.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {
namespace {

// A walker: figure, animator standing idle, mission logic, joystick animation, and a kinematic
// capsule so that it enters the goal zones as the joystick moves it.
SceneObject& walker(zb::World& world, GameManager& gm, const std::string& name, float height, Colour shirt) {
    SceneObject& w = world.create(name);
    w.setTag("Player");
    auto& figure = w.add<zb::Figure>();
    figure.height = height;
    figure.body = shirt;
    auto& animator = w.add<zb::Animator>();
    for (const char* flag : {"walk", "run", "pick", "downPick", "sit", "wash", "cry"}) animator.setBool(flag, false);
    animator.setBool("idle", true);
    animator.setFloat("Vertical", 0);
    animator.setFloat("Horizontal", 0);
    w.add<Person>().GM = gm;
    w.add<JoystickEvent>();
    auto& capsule = w.add<zb::CapsuleCollider>(0.3f, height);
    capsule.setCenter({0, height / 2, 0});
    auto& body = w.add<zb::RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    return w;
}

// Something a walker carries, hidden until picked up.
SceneObject& carried(SceneObject& w, const std::string& name, Vec3 at, Vec3 size, Colour colour) {
    SceneObject& o = shape(w, name, Kind::Box, at, size, colour);
    o.setShown(false);
    return o;
}

void buildWalkers(zb::World& world, GameManager& gm) {
    SceneObject& child = walker(world, gm, "Character", 1.2f, {0.2f, 0.45f, 0.85f, 1});
    child.transform().setPosition({-14.5f, 0, -1});
    gm.Bag = carried(child, "Bag", {0, 0.75f, -0.2f}, {0.4f, 0.45f, 0.2f}, {0.2f, 0.5f, 0.9f, 1});
    gm.book = carried(child, "book", {0.25f, 0.6f, 0.2f}, {0.25f, 0.05f, 0.35f}, {0.8f, 0.1f, 0.1f, 1});
    gm.Character = child;

    SceneObject& driver = walker(world, gm, "Driver", 1.75f, {0.15f, 0.3f, 0.2f, 1});
    driver.transform().setPosition({2, 0, -4});
    gm.Bucket = carried(driver, "Bucket", {0.35f, 0.45f, 0.25f}, {0.3f, 0.35f, 0.3f}, {0.2f, 0.6f, 0.9f, 1});
    gm.Driver = driver;
}

// The school bus: yellow body, four wheels, four mud patches, a dynamic body for the driving.
// Its origin is the middle of the body, as the vehicle framing expects, so it rests at
// kBusRestHeight; its markers and stops stand at that height.
void buildBus(zb::World& world, GameManager& gm) {
    SceneObject& bus = world.create("Bus");
    bus.transform().setPosition({16, kBusRestHeight, 126});
    bus.add<zb::BoxCollider>(Vec3{2.5f, 2 * kBusRestHeight, 8});
    auto& body = bus.add<zb::RigidBody>();
    body.mass = 1500;
    body.drag = 0.05f;
    bus.add<Person>().GM = gm;
    bus.add<zb::MinimapMarker>();

    const Colour yellow{1, 0.8f, 0.1f, 1}, dark{0.1f, 0.1f, 0.12f, 1}, glass{0.3f, 0.45f, 0.6f, 1};
    shape(bus, "body", Kind::Box, {0, 0.2f, 0}, {2.5f, 2.2f, 8}, yellow);
    shape(bus, "windows", Kind::Box, {0, 0.7f, 0.3f}, {2.55f, 0.7f, 6.6f}, glass);
    shape(bus, "bumper", Kind::Box, {0, -0.6f, 4.05f}, {2.4f, 0.3f, 0.1f}, dark);
    // The follow camera sees the bus from behind: a back window and tail lights tell its back
    // from a plain block, a windscreen its front.
    const Colour red{0.85f, 0.1f, 0.1f, 1};
    shape(bus, "windscreen", Kind::Box, {0, 0.65f, 4.02f}, {2.2f, 0.8f, 0.05f}, glass);
    shape(bus, "backWindow", Kind::Box, {0, 0.7f, -4.02f}, {2.1f, 0.65f, 0.05f}, glass);
    shape(bus, "backBumper", Kind::Box, {0, -0.6f, -4.05f}, {2.4f, 0.3f, 0.1f}, dark);
    for (float side : {-1.0f, 1.0f})
        shape(bus, side < 0 ? "tailLightL" : "tailLightR", Kind::Box, {side * 0.95f, -0.2f, -4.03f},
              {0.3f, 0.25f, 0.05f}, red);
    const Vec3 wheels[] = {{-1.15f, -0.85f, 2.6f}, {1.15f, -0.85f, 2.6f}, {-1.15f, -0.85f, -2.6f}, {1.15f, -0.85f, -2.6f}};
    const char* wheelNames[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = shape(bus, wheelNames[i], Kind::Cylinder, wheels[i], {0.9f, 0.35f, 0.9f}, dark);
        w.transform().setLocalAngles({0, 0, 90});
    }
    // The dirt of level 6, one patch beside each cleaning spot.
    const Vec3 mud[] = {{-1.27f, -0.1f, -2.3f}, {-1.27f, -0.1f, 2.3f}, {1.27f, -0.1f, 2.3f}, {1.27f, -0.1f, -2.3f}};
    for (int i = 0; i < 4; ++i)
        gm.mud.emplace_back(shape(bus, "mud" + std::to_string(i + 1), Kind::Box, mud[i], {0.06f, 0.8f, 1.2f},
                                  {0.4f, 0.28f, 0.12f, 1}));
    gm.playerCar.emplace_back(bus);
}

// A fixed camera viewpoint looking at a point.
SceneObject& viewpoint(SceneObject& parent, const std::string& name, Vec3 at, Vec3 lookAt) {
    SceneObject& v = node(parent, name, at);
    v.transform().lookAt(lookAt);
    return v;
}

// On foot, still views of the room or the yard; at the wheel, views riding with the figure the
// camera follows (the driver, then the bus): beside it, the stops' view from the kerb ahead on
// its right, the kid in front of the bus, and high above.
std::vector<LevelViews::Set> levelViews() {
    using V = LevelViews::View;
    const LevelViews::Set driving{{V{{-6, 2, 3}, {0, 1, 0}, true}, V{{10, 4, 9}, {2, 0.5f, -1}, true},
                                   V{{0, 18, -12}, {0, 0, 6}, true}}};
    const V bedroom{{-5.5f, 4.2f, -4}, {-13, 0.5f, -0.5f}}, bathroomCorner{{-15.4f, 3.6f, 4.4f}, {-10, 0.5f, -2}};
    const V frontYard{{14, 5, -8}, {1, 0.5f, 1}};
    const LevelViews::Set house{{bedroom, frontYard, bathroomCorner}};
    const LevelViews::Set classroom{{V{{-1.5f, 4.5f, 137}, {-11, 0.5f, 127}}, V{{-19, 5, 137}, {-6, 0.5f, 128}},
                                     V{{8, 4, 124}, {0, 1, 130}}}};
    const LevelViews::Set lot{{V{{6, 6, 112}, {16, 0, 126}}, V{{26, 7, 136}, {16, 0, 126}},
                               V{{4, 10, 138}, {14, 0, 124}}}};
    const LevelViews::Set wash{{V{{-13.2f, 2.2f, 0.6f}, {-14.5f, 1.2f, 3.5f}}, bedroom, bathroomCorner}};
    return {wash, driving, house, driving, classroom, lot, classroom, driving, house, driving, driving, driving};
}

void buildMainCamera(zb::World& world, GameManager& gm) {
    SceneObject& cam = world.create("MainCamera");
    cam.transform().setPosition({-13, 2.5f, -6});
    cam.add<zb::Camera>();
    // The three fixed views, placed for each level by LevelViews: view 1 is the wash at the
    // basin on level 1 (the wash steps to the next view), view 2 the bus stops. LevelViews is
    // made before the follow camera, so that it places a view before the camera shows it.
    SceneObject& views = world.create("cameraSwitchView");
    auto& placed = views.add<LevelViews>();
    placed.GM = gm;
    placed.byLevel = levelViews();
    auto& follow = cam.add<VehicleCamera>();
    follow.target = gm.Character;
    follow.lineOfSightMask = 1u << kSceneryLayer;
    follow.GUISkin = "default";
    for (const char* name : {"View1", "View2", "View3"}) follow.cameraSwitchView.emplace_back(node(views, name));

    // The result camera circles the walker or the bus; off during play. camLook rides on the
    // figure the stick moves, the child or, once a level hands the stick to him, the driver.
    SceneObject& look = world.create("camLook");
    look.add<zb::JoystickRider>().offset = {0, 1, 0};
    look.transform().setPosition(gm.Character->transform().position() + Vec3{0, 1, 0});
    auto& result = cam.add<SuccessCamera>();
    result.camLook = look;
    result.GM = gm;
    result.setEnabled(false);
    gm.MainCamera = cam;
}

// The losing shot of the bus: a camera hanging behind the bus on a rig that rides on it, so it
// stays by the bus wherever it is driven and circles it while the time-over picture shows. Its
// own camera stays off: the level director's result camera is what renders the time-over.
void buildLosingCamera(zb::World& world, GameManager& gm) {
    // The rig starts at the origin: the losing camera takes its offset from the rig when the
    // scene starts, before the rig first moves onto the bus, and so keeps it as a local one.
    SceneObject& rig = world.create("BusRider");
    rig.add<CarBehind>().player = gm.playerCar[0];
    SceneObject& cam = node(rig, "LooseCam");
    cam.add<zb::Camera>().setEnabled(false);
    auto& loose = cam.add<LooseCam>();
    loose.playerCar = rig;
    loose.CameraPosition = {-3, 3, -3};
    loose.gameM = gm;
}

// A group camera that renders over the main camera while its group is shown.
SceneObject& groupCamera(SceneObject& group, const std::string& name, Vec3 at, Vec3 lookAt) {
    SceneObject& c = viewpoint(group, name, at, lookAt);
    c.add<zb::Camera>().depth = 5;
    return c;
}

SceneObject& actor(SceneObject& group, const std::string& name, Vec3 at, float yaw, float height, Colour shirt) {
    SceneObject& a = node(group, name, at);
    a.transform().setLocalAngles({0, yaw, 0});
    auto& figure = a.add<zb::Figure>();
    figure.height = height;
    figure.body = shirt;
    a.add<zb::Animator>().setBool("idle", true);
    return a;
}

void buildCutScenes(zb::World& world, GameManager& gm) {
    SceneObject& director = world.create("CutScenes");
    auto& cuts = director.add<AllCutScens>();
    cuts.GM = gm;
    director.add<CutScenes>().GM = gm;
    const Vec3 bedroom{-14, 0, -3};

    // 1: the alarm rings and the child gets out of bed.
    SceneObject& one = node(director, "Cutscne1objs");
    // Its camera dollies slowly towards the bed.
    groupCamera(one, "Cutscene1Cam", {-10.5f, 2, -4.3f}, bedroom + Vec3{0, 0.6f, 0})
        .add<CameraCutscne1>()
        .direction = {0, 0, 0.15f};
    actor(one, "WakingKid", bedroom + Vec3{0, 0.6f, 0}, 90, 1.2f, {0.2f, 0.45f, 0.85f, 1});
    shape(one, "Alarm", Kind::Sphere, bedroom + Vec3{1.2f, 0.9f, 1}, {0.25f, 0.25f, 0.25f}, {0.9f, 0.1f, 0.1f, 1});

    // 2: the bus waits at the kerb, the driver walks up to it.
    SceneObject& two = node(director, "Cutscene2objs");
    groupCamera(two, "Cutscene2Cam", {0, 3, -14}, {10, 1, -4}).add<cutCam>().GM = gm;
    actor(two, "DriverWalking", {4, 0, -8}, 60, 1.75f, {0.15f, 0.3f, 0.2f, 1}).get<zb::Animator>()->setBool("walk", true);

    // 3: the mother (child 0, "talk") wakes the child in bed (child 2, "up").
    SceneObject& three = node(director, "Cutscene3objs");
    actor(three, "Mom", bedroom + Vec3{1.5f, 0, 1}, -120, 1.65f, {0.8f, 0.3f, 0.5f, 1})
        .get<zb::Animator>()->setBool("talk", true);
    // It drifts down, left and forward about 3 m each through the 13 s, so it starts high under
    // the roof across the room, looks slightly down past the bathroom wall, and ends at a
    // child's eye height with both in frame, the table to its left.
    groupCamera(three, "Cutscene3Cam", {-4.6f, 4.6f, 2.75f}, {-13.2f, 3.32f, -0.2f})
        .add<cutCam3>();
    actor(three, "SleepyKid", bedroom + Vec3{0, 0.6f, 0}, 90, 1.2f, {0.2f, 0.45f, 0.85f, 1})
        .get<zb::Animator>()->setBool("up", false);

    // 5: school is out; three kids leave one after another (children 1 to 3), the gate stays.
    SceneObject& five = node(director, "Cutscnen4objs");
    // Its camera faces the school's front from the lot: the door, the gate and the kids coming out.
    groupCamera(five, "Cutscene5Cam", {8, 1.9f, 126}, {1.5f, 1.1f, 129.5f}).add<CameraAction>().GM = gm;
    for (int i = 0; i < 3; ++i)
        actor(five, "LeavingKid" + std::to_string(i + 1), {1.5f + i, 0, 128.0f + i}, 90, 1.1f,
              {0.9f - 0.25f * i, 0.3f, 0.3f + 0.25f * i, 1});
    // The gate frames the door (two posts and a lintel), so the kids are seen coming through it.
    SceneObject& gate = node(five, "SchoolGate", {1, 0, 130});
    const Colour iron{0.4f, 0.4f, 0.45f, 1};
    for (float side : {-1.0f, 1.0f}) shape(gate, "post", Kind::Box, {0, 1.2f, side * 1.6f}, {0.2f, 2.4f, 0.2f}, iron);
    shape(gate, "lintel", Kind::Box, {0, 2.4f, 0}, {0.2f, 0.25f, 3.4f}, iron);

    // The first-play tutorial looks at the child standing in the bedroom.
    SceneObject& tutorial = node(director, "tutorialObjects");
    groupCamera(tutorial, "TutorialCam", {-11.5f, 2.2f, -4.5f}, {-14.5f, 0.9f, -1})
        .add<Tutorialcam>()
        .GM = gm;

    for (SceneObject* group : {&one, &two, &three, &five, &tutorial}) group->setShown(false);
    cuts.Cutscne1objs = one;
    cuts.Cutscene2objs = two;
    cuts.Cutscene3objs = three;
    cuts.Cutscnen4objs = five;
    cuts.tutorialObjects = tutorial;
    gm.cutscneObject = cuts;
}

}  // namespace

void buildActors(zb::World& world, GameManager& gm) {
    buildWalkers(world, gm);
    buildBus(world, gm);
    buildMainCamera(world, gm);
    buildLosingCamera(world, gm);
    buildCutScenes(world, gm);
}

}  // namespace mainscene
