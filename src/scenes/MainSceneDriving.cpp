// The bus's driving: the vehicle package on playerCar[0], a bus's weight and pull, taking its
// input from the driving controls canvas (pedals "accelerate"/"brake", steering "steerLeft"/
// "steerRight" or the "steeringWheel"), the gear display and gear buttons, the options panel
// "controltypepanel" behind its "Settingbtn", and the road points where a stuck bus is set back.
#include "cameras/ControlTypeFull.hpp"
#include "levels/GameManager.hpp"
#include "platform/core/Operations.hpp"
#include "platform/packages/VehicleDriving.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {

namespace {

using zb::uikit::Rect;

constexpr float kBusMass = 9000;  // kilograms: a loaded school bus
constexpr Colour kPad{0.1f, 0.1f, 0.1f, 0.5f};

zb::Ref<zb::Button> buttonOf(zb::SceneObject& controls, const std::string& name) {
    zb::SceneObject* o = controls.findChild(name);
    return o ? o->get<zb::Button>() : nullptr;
}

// A bus: heavy, slow to pull away, firm brakes, tyres that hold it in the turn.
void tune(zb::VehicleDriving& driving, zb::SceneObject& bus) {
    if (auto* body = bus.get<zb::RigidBody>()) {
        body->mass = kBusMass;
        body->angularDrag = 0.5f;
    }
    driving.motorForce = kBusMass * 3.3f;
    driving.brakeForce = kBusMass * 6;
    driving.maxSpeed = 18;
    driving.steerAngle = 35;
    driving.lockAtTopSpeed = 0.25f;
    driving.grip = 1.0f;
}

// Along the middle of the town road and the test course, facing along them.
std::vector<zb::Ref<SceneObject>> roadPoints(zb::World& world) {
    SceneObject& group = world.create("RoadPoints");
    std::vector<zb::Ref<SceneObject>> points;
    int n = 0;
    auto add = [&](float x, float z) { points.emplace_back(node(group, "RoadPoint" + std::to_string(++n), {x, kBusRestHeight, z})); };
    for (float z = -10; z <= 150; z += 20) add(10, z);
    for (float z = 20; z <= 140; z += 20) add(36, z);
    return points;
}

// The on-screen wheel: a dark disc with a light knob on its rim.
void steeringWheel(zb::SceneObject& pads, zb::VehicleDriving& driving) {
    SceneObject& wheel = zb::uikit::image(pads, "steeringWheel", {40, 470, 220, 220}, kPad, "steering_wheel").object();
    zb::uikit::image(wheel, "knob", {128, 488, 44, 44}, {1, 1, 1, 0.85f}, "joystick_knob");
    wheel.setShown(false);
    driving.steeringWheel = wheel;
}

void gearControls(zb::SceneObject& pads, zb::VehicleDriving& driving, ControlTypeFull& panel) {
    driving.gearText = zb::uikit::text(pads, "gearText", {950, 470, 150, 60}, "Gear 1 (auto)", 26, zb::uikit::kWhite);
    SceneObject& gear = zb::uikit::element(pads, "Gear", {1110, 300, 130, 230});
    zb::uikit::button(gear, "gearUp", {1110, 300, 130, 100}, kPad, "Gear +", zb::Operations::bind(driving, "gearUp"));
    zb::uikit::button(gear, "gearDown", {1110, 420, 130, 100}, kPad, "Gear -", zb::Operations::bind(driving, "gearDown"));
    panel.Gear = gear;
}

// The settings button opens the panel of input ways and gear modes; choosing a way closes it.
void optionsPanel(zb::SceneObject& pads, ControlTypeFull& panel) {
    SceneObject& open = zb::uikit::button(pads, "Settingbtn", {760, 12, 170, 56}, zb::uikit::kCalm, "Controls",
                                          zb::Operations::bind(panel, "Settingbtn"));
    panel.Setting = open;
    SceneObject& dialog = zb::uikit::dialog(pads, "controltypepanel", {340, 120, 600, 480}, "Driving controls");
    zb::uikit::text(dialog, "steerWith", {370, 200, 540, 40}, "Steer with", 28);
    const std::pair<const char*, const char*> ways[] = {
        {"UseTouchMode", "Buttons"}, {"UseTiltMode", "Tilt"}, {"UseSteeringMode", "Wheel"}};
    for (int i = 0; i < 3; ++i)
        zb::uikit::button(dialog, ways[i].first, {370.0f + 185 * i, 250, 170, 80}, zb::uikit::kGo, ways[i].second,
                          zb::Operations::bind(panel, ways[i].first));
    zb::uikit::text(dialog, "gears", {370, 350, 540, 40}, "Gears", 28);
    zb::uikit::button(dialog, "UseAutoGear", {370, 400, 262, 80}, zb::uikit::kCalm, "Automatic",
                      zb::Operations::bind(panel, "UseAutoGear"));
    zb::uikit::button(dialog, "UseSemiAutoGear", {648, 400, 262, 80}, zb::uikit::kCalm, "Gear buttons",
                      zb::Operations::bind(panel, "UseSemiAutoGear"));
    zb::uikit::button(dialog, "close", {555, 505, 170, 70}, zb::uikit::kStop, "Close",
                      [shown = zb::Ref<SceneObject>(dialog)] {
                          if (shown) shown->setShown(false);
                      });
    panel.controltypepanel = dialog;
}

}  // namespace

void buildDriving(zb::World& world, GameManager& gm) {
    zb::SceneObject* bus = gm.playerCar.empty() ? nullptr : gm.playerCar[0].get();
    zb::Canvas* controls = gm.vehicleControlsCanvas.get();
    if (!bus || !controls) return;
    auto& driving = bus->add<zb::VehicleDriving>();
    tune(driving, *bus);
    driving.controls = *controls;
    zb::SceneObject& pads = controls->object();
    driving.accelerateButton = buttonOf(pads, "accelerate");
    driving.brakeButton = buttonOf(pads, "brake");
    driving.steerLeftButton = buttonOf(pads, "steerLeft");
    driving.steerRightButton = buttonOf(pads, "steerRight");
    driving.recoveryPoints = roadPoints(world);
    steeringWheel(pads, driving);

    auto& panel = world.create("ControlTypeFull").add<ControlTypeFull>();
    gearControls(pads, driving, panel);
    optionsPanel(pads, panel);
}

}  // namespace mainscene
