#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"

// The driving-controls options panel: how the bus is steered (on-screen buttons, tilt, an
// on-screen wheel) and whether its gears change by themselves or on the gear buttons. The scene's
// configuration applies when the scene starts; the panel's buttons change the driving package's
// settings directly, for this scene load only.
class ControlTypeFull : public zb::Behaviour {
public:
    enum class ControlMode { Touch = 0, Tilt = 1, Steering = 2 };
    enum class GearMode { Auto = 0, SemiAuto = 1 };

    ControlMode controlMode = ControlMode::Touch;
    GearMode gearMode = GearMode::Auto;
    zb::Ref<zb::SceneObject> Setting;
    zb::Ref<zb::SceneObject> controltypepanel;
    zb::Ref<zb::SceneObject> Gear;

    void Settingbtn();
    void Select_ControlMode();
    // Opens the same panel: its gear choices sit beside the input ways.
    void Select_GearMode();
    void UseTouchMode();
    void UseTiltMode();
    void UseSteeringMode();
    void UseAutoGear();
    void UseSemiAutoGear();

    void onStart() override;

private:
    void showPanel(bool shown);
    void showGear(bool shown);
    static void setSemiAuto(bool semiAuto);
    zb::Coroutine semiautogear();
};
