#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/KeptChild.hpp"
#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"
#include "platform/physics/PhysicsWorld.hpp"

class btRigidBody;

namespace zb {

class Button;
class Canvas;
class Input;
class RigidBody;
class Text;

// Drives a dynamic RigidBody on its object as a car: each physics step, one ray per wheel finds
// the ground, a spring-damper holds the body up on it, the wheels' grip stops sideways sliding,
// and the throttle pushes along the wheels' facing. The front wheels (ahead of the body's
// centre) steer; positive steering turns right. Wheels are the child objects whose names
// contain "wheel" (any case), found when the scene starts.
//
// Input is taken only while the `controls` canvas is live: the throttle and steering that keys,
// a gamepad or a script give (Input::throttle/steering), plus the on-screen pedals and the
// mobile input way. Without input the bus rolls to a stop; RigidBody::drag still slows or holds it.
// Steering is speed-sensitive (less lock the faster it goes) and centres itself when let go.
//
// A bus that is stuck (pushed by its throttle for `stuckSeconds` without getting 1.5 m further,
// lying on its side or roof as long, or fallen off the world) is set back upright at the nearest
// of its `recoveryPoints`, at rest; the log says where.
//
// Changes of input way, gear mode and gear are written to the log: "Vehicle input: tilt",
// "Vehicle gears: semi-automatic", "Vehicle gear: 2".
class VehicleDriving : public Behaviour {
public:
    // How the player steers: on-screen buttons (shown only in this way), tilting the device
    // (Input::tilt: a gamepad's motion sensor, or the mouse across the window), or the on-screen
    // `steeringWheel` dragged round by a finger or the mouse.
    enum class MobileInput { TouchButtons, Tilt, SteeringWheel };
    static MobileInput mobileInput;
    static void setMobileInput(MobileInput input);
    static const char* nameOf(MobileInput input);

    // The player vehicle being driven: the last player vehicle that became live and still is;
    // null when none is (an on-foot level with the bus hidden).
    static VehicleDriving* active();

    bool isPlayerVehicle = true;
    float motorForce = 9000;   // newtons at full throttle in first gear
    float brakeForce = 15000;  // newtons
    float maxSpeed = 20;       // metres per second, in top gear
    float reverseSpeed = 5;    // metres per second
    float steerAngle = 30;     // degrees of the front wheels at full lock
    float steerSpeed = 2;      // full locks per second that the steering moves
    float centreSpeed = 3;     // full locks per second that it returns to the centre when let go
    float lockAtTopSpeed = 0.3f;  // share of the full lock left at maxSpeed
    float wheelRadius = 0.45f;
    float suspensionTravel = 0.3f;  // below a wheel's centre, beyond its radius
    float grip = 1.2f;              // friction coefficient of the tyres
    uint32_t groundMask = ~0u;      // layers the wheels stand on

    Ref<Canvas> controls;
    Ref<Button> accelerateButton, brakeButton, steerLeftButton, steerRightButton;
    // An on-screen rectangle with a "knob" child on its rim that shows how far it is turned.
    Ref<SceneObject> steeringWheel;
    Ref<Text> gearText;  // "Gear 2", with "(auto)" while the gearbox shifts itself

    std::vector<Ref<SceneObject>> recoveryPoints;
    float stuckSeconds = 4;

    // The gearbox: gears 1 to gearCount share the speed range; a higher gear pulls weaker.
    // Automatic unless semiAutoGear, when only gearUp/gearDown change it.
    int gearCount = 5;
    bool semiAutoGear = false;
    void setSemiAutoGear(bool semiAuto);
    int gear() const { return gear_; }
    void gearUp();
    void gearDown();

    // What the driver asks for now, each -1..1 (throttle below 0 brakes, then reverses).
    float throttle() const { return throttle_; }
    float steering() const { return steering_; }
    float wheelTurn() const { return wheelTurn_; }  // the on-screen wheel, -1..1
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
    class Impulses;

    void findWheels();
    void readInput(float dt);
    float steerTarget(const Input& in, float dt);
    std::optional<float> wheelDrag(const Input& in);
    void showControls() const;
    void placeWheelKnob() const;
    void showGear();
    void setGear(int gear);
    void shiftAutomatically(float speed);
    float lock(float speed) const;  // degrees of the front wheels at full steering
    void watchProgress(float dt);
    bool overturned() const;  // on its side or roof
    void recover();
    float gearTopSpeed(int g) const;
    void physicsStep(float dt);
    bool fallsAsleep(btRigidBody& body, const StepState& s, float dt);
    void setPedals(StepState& s, float speed, float dt) const;
    void castWheelRays(const StepState& s);
    void wheelStep(Wheel& w, Vec3 at, const std::optional<RayHit>& hit, const StepState& s, Impulses& impulses, float dt);
    void placeWheelVisuals(float speed);

    std::vector<Wheel> wheels_;
    std::vector<Vec3> rayFrom_;                  // each wheel's centre this step, where its ray starts
    std::vector<std::optional<RayHit>> rayHit_;  // and what the ray found
    std::unique_ptr<Action> action_;  // Bullet's per-step hook, while live
    float throttle_ = 0, steering_ = 0;
    float wheelTurn_ = 0, grabAngle_ = 0;
    bool dragging_ = false;
    mutable KeptChild wheelKnob_{"knob"};  // of steeringWheel
    float frontLock_ = 0;  // this step's full lock
    Vec3 progressFrom_{};
    float stuckFor_ = 0;
    float restFor_ = 0;  // seconds at rest with the throttle let go
    struct Shown {
        const Text* on = nullptr;
        int gear = 0;
        bool semiAuto = false;
        bool operator==(const Shown&) const = default;
    } gearShown_;  // what gearText was last given
    int gear_ = 1;
    int grounded_ = 0;
    uint64_t dropChanges_ = 0;  // counts the steps' changes to the wheels' drops
    struct Drawn {
        float scale, turn;  // of the bus; of the front wheels, in degrees
        uint64_t drops;     // dropChanges_ then
    };
    std::optional<Drawn> drawn_;  // what the wheels were last drawn with
};

}  // namespace zb
