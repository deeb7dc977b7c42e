#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

class Button;
class Canvas;
class RigidBody;

// Drives a dynamic RigidBody on its object as a car: each physics step, one ray per wheel finds
// the ground, a spring-damper holds the body up on it, the wheels' grip stops sideways sliding,
// and the throttle pushes along the wheels' facing. The front wheels (ahead of the body's
// centre) steer; positive steering turns right. Wheels are the child objects whose names
// contain "wheel" (any case), found when the scene starts.
//
// Input is taken only while the `controls` canvas is live: the throttle and steering that keys,
// a gamepad or a script give (Input::throttle/steering), plus the on-screen pedals and steering
// buttons while they are held. Without input the bus rolls to a stop; RigidBody::drag still
// slows or holds it.
class VehicleDriving : public Behaviour {
public:
    // How the player steers on a phone: on-screen buttons, tilting the device (Input::steering
    // carries the tilt), or an on-screen wheel (the steering buttons turn it; it turns slower
    // and centres itself).
    enum class MobileInput { TouchButtons, Tilt, SteeringWheel };
    static MobileInput mobileInput;

    // The player vehicle being driven: the last player vehicle that became live and still is;
    // null when none is (an on-foot level with the bus hidden).
    static VehicleDriving* active();

    bool isPlayerVehicle = true;
    float motorForce = 9000;   // newtons at full throttle in first gear
    float brakeForce = 15000;  // newtons
    float maxSpeed = 20;       // metres per second, in top gear
    float reverseSpeed = 5;    // metres per second
    float steerAngle = 30;     // degrees of the front wheels at full lock
    float steerSpeed = 3;      // full locks per second that the steering moves
    float wheelRadius = 0.45f;
    float suspensionTravel = 0.3f;  // below a wheel's centre, beyond its radius
    float grip = 1.2f;              // friction coefficient of the tyres
    uint32_t groundMask = ~0u;      // layers the wheels stand on

    Ref<Canvas> controls;
    Ref<Button> accelerateButton, brakeButton, steerLeftButton, steerRightButton;

    // The gearbox: gears 1 to gearCount share the speed range; a higher gear pulls weaker.
    // Automatic unless semiAutoGear, when only gearUp/gearDown change it.
    int gearCount = 5;
    bool semiAutoGear = false;
    int gear() const { return gear_; }
    void gearUp();
    void gearDown();

    // What the driver asks for now, each -1..1 (throttle below 0 brakes, then reverses).
    float throttle() const { return throttle_; }
    float steering() const { return steering_; }
    float forwardSpeed() const;  // metres per second along the facing
    int wheelsOnGround() const { return grounded_; }

    VehicleDriving();
    ~VehicleDriving() override;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

private:
    struct Wheel {
        Ref<SceneObject> object;
        Vec3 local;      // its centre in the body's frame, with the spring fully out
        Vec3 restPlace;  // its own local position and rotation as the scene placed it
        Quat rest;
        bool steers;
        float drop = 0;  // how far below restPlace the tyre meets the ground (drawn there)
    };
    class Action;
    friend class Action;
    struct StepState;

    void findWheels();
    void readInput(float dt);
    void shiftAutomatically();
    float gearTopSpeed(int g) const;
    void physicsStep(float dt);
    void setPedals(StepState& s, float speed) const;
    void wheelStep(Wheel& w, const StepState& s, float dt);
    void placeWheelVisuals();

    std::vector<Wheel> wheels_;
    std::unique_ptr<Action> action_;  // Bullet's per-step hook, while live
    float throttle_ = 0, steering_ = 0;
    int gear_ = 1;
    int grounded_ = 0;
};

}  // namespace zb
