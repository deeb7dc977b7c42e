// The bus's driving: the vehicle package on playerCar[0], taking its input from the driving
// controls canvas (pedals "accelerate"/"brake", steering "steerLeft"/"steerRight").
#include "levels/GameManager.hpp"
#include "platform/packages/VehicleDriving.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {

namespace {

zb::Ref<zb::Button> buttonOf(zb::SceneObject& controls, const std::string& name) {
    zb::SceneObject* o = controls.findChild(name);
    return o ? o->get<zb::Button>() : nullptr;
}

}  // namespace

void buildDriving(zb::World&, GameManager& gm) {
    zb::SceneObject* bus = gm.playerCar.empty() ? nullptr : gm.playerCar[0].get();
    zb::Canvas* controls = gm.vehicleControlsCanvas.get();
    if (!bus || !controls) return;
    auto& driving = bus->add<zb::VehicleDriving>();
    driving.controls = *controls;
    zb::SceneObject& pads = controls->object();
    driving.accelerateButton = buttonOf(pads, "accelerate");
    driving.brakeButton = buttonOf(pads, "brake");
    driving.steerLeftButton = buttonOf(pads, "steerLeft");
    driving.steerRightButton = buttonOf(pads, "steerRight");
}

}  // namespace mainscene
