/*
 * Applies the configured steering input and gear mode when the scene starts, then lets the panel's
 * buttons change them. The steering input is set on the driving package as a whole and needs no
 * vehicle, while the gear flag goes to the active vehicle and is dropped if there is none. The
 * configured fields are only read at start: the buttons do not write their choice back to them.
 */
#include "cameras/ControlTypeFull.hpp"

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/packages/VehicleDriving.hpp"

namespace {

using Input = zb::VehicleDriving::MobileInput;

const zb::Operations::Register<ControlTypeFull> kOps{"ControlTypeFull",
                                                    {{"Settingbtn", &ControlTypeFull::Settingbtn},
                                                     {"Select_ControlMode", &ControlTypeFull::Select_ControlMode},
                                                     {"Select_GearMode", &ControlTypeFull::Select_GearMode},
                                                     {"UseTouchMode", &ControlTypeFull::UseTouchMode},
                                                     {"UseTiltMode", &ControlTypeFull::UseTiltMode},
                                                     {"UseSteeringMode", &ControlTypeFull::UseSteeringMode},
                                                     {"UseAutoGear", &ControlTypeFull::UseAutoGear},
                                                     {"UseSemiAutoGear", &ControlTypeFull::UseSemiAutoGear}}};

}  // namespace

void ControlTypeFull::onStart() {
    showPanel(false);
    switch (controlMode) {
        case ControlMode::Touch: zb::VehicleDriving::setMobileInput(Input::TouchButtons); break;
        case ControlMode::Tilt: zb::VehicleDriving::setMobileInput(Input::Tilt); break;
        case ControlMode::Steering: zb::VehicleDriving::setMobileInput(Input::SteeringWheel); break;
    }
    if (gearMode == GearMode::Auto) {
        // Only the gear object is hidden here; the vehicle's own gear flag is not touched.
        showGear(false);
    } else {
        showGear(true);
        // The gear object shows at once, but the flag follows 0.1 s later, when a vehicle can be
        // expected to be active.
        startSequence(semiautogear());
    }
}

void ControlTypeFull::Settingbtn() { showPanel(true); }
void ControlTypeFull::Select_ControlMode() { showPanel(true); }
void ControlTypeFull::Select_GearMode() { showPanel(true); }

// Picking a steering input closes the panel, whereas the two gear choices below leave it open.
void ControlTypeFull::UseTouchMode() {
    zb::VehicleDriving::setMobileInput(Input::TouchButtons);
    showPanel(false);
}

void ControlTypeFull::UseTiltMode() {
    zb::VehicleDriving::setMobileInput(Input::Tilt);
    showPanel(false);
}

void ControlTypeFull::UseSteeringMode() {
    zb::VehicleDriving::setMobileInput(Input::SteeringWheel);
    showPanel(false);
}

void ControlTypeFull::UseAutoGear() {
    setSemiAuto(false);
    showGear(false);
}

// Sets the flag without the wait used at start, so it takes effect only if a vehicle is active at
// the press.
void ControlTypeFull::UseSemiAutoGear() {
    setSemiAuto(true);
    showGear(true);
}

// The package registers its vehicle when the scene starts; the short wait lets it.
zb::Coroutine ControlTypeFull::semiautogear() {
    co_await zb::seconds(0.1);
    setSemiAuto(true);
}

// With no vehicle driven the flag is left alone.
void ControlTypeFull::setSemiAuto(bool semiAuto) {
    if (zb::VehicleDriving* vehicle = zb::VehicleDriving::active()) vehicle->setSemiAutoGear(semiAuto);
}

// The panel and gear references are optional: an unset one is skipped and the settings still
// apply.
void ControlTypeFull::showPanel(bool shown) {
    if (controltypepanel) controltypepanel->setShown(shown);
}

void ControlTypeFull::showGear(bool shown) {
    if (Gear) Gear->setShown(shown);
}
