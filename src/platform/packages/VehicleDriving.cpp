#include "platform/packages/VehicleDriving.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/VehicleDrivingLanes.hpp"
#include "platform/physics/RigidBody.hpp"

namespace zb {

namespace {

using lanes::V;

constexpr float kGravity = 9.81f;
// Share of a wheel's sideways slip its tyre takes out in one step; all of it overshoots, as
// the four wheels also turn the body.
constexpr float kSideCorrection = 0.5f;
constexpr float kCoastDeceleration = 0.5f;  // m/s² of rolling resistance with no throttle
constexpr float kStoppedSpeed = 0.5f;       // below it, a backward throttle reverses

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat quat(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }

bool namedWheel(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("wheel") != std::string::npos;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Along `v` within the plane of `normal`, unit length.
inline V onPlane(V v, V normal) { return lanes::normalized(v - normal * lanes::dot(v, normal)); }

// Whether a push of `along` and `across` is beyond `limit`, as std::hypot would tell: a sum of
// squares well inside the limit's square cannot round up past it, so hypot is only asked near it.
bool beyond(float along, float across, float limit, float& total) {
    const double squares = static_cast<double>(along) * along + static_cast<double>(across) * across;
    if (squares < static_cast<double>(limit) * limit * (1 - 1e-6)) return false;
    total = std::hypot(along, across);
    return total > limit;
}

std::vector<Ref<VehicleDriving>>& liveVehicles() {
    static std::vector<Ref<VehicleDriving>> vehicles;
    return vehicles;
}

const World::StaticReset kReset{[] {
    VehicleDriving::mobileInput = VehicleDriving::MobileInput::TouchButtons;
    liveVehicles().clear();
}};

const Operations::Register<VehicleDriving> kOps{
    "VehicleDriving", {{"gearUp", &VehicleDriving::gearUp}, {"gearDown", &VehicleDriving::gearDown}}};

}  // namespace

VehicleDriving::MobileInput VehicleDriving::mobileInput = VehicleDriving::MobileInput::TouchButtons;

// Bullet runs its actions once per fixed step, after integrating; what they apply as impulses
// moves the body in the next step. Forces would be cleared before then.
class VehicleDriving::Action : public btActionInterface {
public:
    explicit Action(VehicleDriving& v) : vehicle_(v) {}
    void updateAction(btCollisionWorld*, btScalar dt) override { vehicle_.physicsStep(dt); }
    void debugDraw(btIDebugDraw*) override {}

private:
    VehicleDriving& vehicle_;
};

VehicleDriving::VehicleDriving() = default;
VehicleDriving::~VehicleDriving() = default;

VehicleDriving* VehicleDriving::active() {
    auto& vehicles = liveVehicles();
    for (auto it = vehicles.rbegin(); it != vehicles.rend(); ++it)
        if (VehicleDriving* v = it->get(); v && v->live() && v->isPlayerVehicle) return v;
    return nullptr;
}

void VehicleDriving::onEnable() {
    auto& vehicles = liveVehicles();
    std::erase_if(vehicles, [this](const Ref<VehicleDriving>& r) { return !r || r.get() == this; });
    vehicles.emplace_back(this);
    if (!action_) {
        action_ = std::make_unique<Action>(*this);
        world().physics().bullet().addAction(action_.get());
    }
}

void VehicleDriving::onDisable() {
    std::erase_if(liveVehicles(), [this](const Ref<VehicleDriving>& r) { return !r || r.get() == this; });
    if (action_) {
        world().physics().bullet().removeAction(action_.get());
        action_.reset();
    }
    throttle_ = steering_ = 0;
}

void VehicleDriving::onStart() {
    findWheels();
    progressFrom_ = transform().position();
}

void VehicleDriving::findWheels() {
    wheels_.clear();
    drawn_.reset();
    const Transform& body = transform();
    for (SceneObject* child : body.children()) {
        if (!namedWheel(child->name())) continue;
        Vec3 local = body.inverseTransformPoint(child->transform().position());
        const Transform& t = child->transform();
        wheels_.push_back({*child, local, t.localPosition(), t.localRotation(), local.z > 0});
    }
}

void VehicleDriving::gearUp() { setGear(gear_ + 1); }
void VehicleDriving::gearDown() { setGear(gear_ - 1); }

void VehicleDriving::setGear(int gear) {
    gear = std::clamp(gear, 1, gearCount);
    if (gear == gear_) return;
    gear_ = gear;
    world().log().write("Vehicle gear: " + std::to_string(gear_));
}

float VehicleDriving::gearTopSpeed(int g) const { return maxSpeed * static_cast<float>(g) / static_cast<float>(gearCount); }

float VehicleDriving::forwardSpeed() const {
    const RigidBody* rb = object().get<RigidBody>();
    return rb ? rb->velocity().dot(transform().forward()) : 0;
}

void VehicleDriving::onFrame() {
    const float dt = world().time().deltaTime;
    readInput(dt);
    const float speed = forwardSpeed();
    if (!semiAutoGear) shiftAutomatically(speed);
    showControls();
    showGear();
    placeWheelVisuals(speed);
    watchProgress(dt);
}

// Full lock at walking pace, less and less towards top speed, so that a touch of steering at
// speed bends the road gently instead of spinning the bus.
float VehicleDriving::lock(float speed) const {
    const float share = std::clamp(std::fabs(speed) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    return steerAngle * (1 - (1 - lockAtTopSpeed) * share);
}

void VehicleDriving::shiftAutomatically(float forward) {
    const float speed = std::fabs(forward);
    if (gear_ < gearCount && speed > 0.95f * gearTopSpeed(gear_)) setGear(gear_ + 1);
    else if (gear_ > 1 && speed < 0.7f * gearTopSpeed(gear_ - 1)) setGear(gear_ - 1);
}

// Wheels are drawn where their tyres touch the ground, the front ones turned by the steering.
// Nothing else places them, so while their drops, the steering's turn and the bus's scale stay
// as they were last drawn there is nothing to do; a turn is worked out only when it changed.
void VehicleDriving::placeWheelVisuals(float speed) {
    const Drawn now{transform().worldScale().y, steering_ * lock(speed), dropChanges_};
    if (drawn_ && sameBits(*drawn_, now)) return;
    const bool turned = !drawn_ || !sameBits(drawn_->turn, now.turn);
    drawn_ = now;
    const Quat steer = turned ? Quat::euler(0, now.turn, 0) : Quat{};
    for (const Wheel& w : wheels_) {
        SceneObject* o = w.object.get();
        if (!o) continue;
        o->transform().setLocalPosition(w.restPlace - Vec3::up() * (w.drop / now.scale));
        if (w.steers && turned) o->transform().setLocalRotation(steer * w.rest);
    }
}

// The body's velocities as a step's impulses change them one after another, in Bullet's own
// arithmetic and order, so that they come out to the bit as its applyImpulse would leave them;
// written back to the body once, at the end of the step.
class VehicleDriving::Impulses {
public:
    explicit Impulses(const btRigidBody& b)
        : linear_(lanesOf(b.getLinearVelocity())),
          angular_(lanesOf(b.getAngularVelocity())),
          linearFactor_(lanesOf(b.getLinearFactor())),
          angularFactor_(lanesOf(b.getAngularFactor())),
          inverseMass_(b.getInvMass()) {
        const btMatrix3x3& m = b.getInvInertiaTensorWorld();
        for (int i = 0; i < 3; ++i) inertia_[i] = V{m[0][i], m[1][i], m[2][i], 0};
    }

    void apply(V impulse, V at) {
        const V pushed = impulse * linearFactor_;
        linear_ += pushed * inverseMass_;
        const V torque = lanes::cross(at, pushed);
        // Each lane a row of the inertia dotted with the torque, in Vec3::dot's order.
        angular_ += (inertia_[0] * torque[0] + inertia_[1] * torque[1] + inertia_[2] * torque[2]) * angularFactor_;
    }

    void writeTo(btRigidBody& b) const {
        b.setLinearVelocity(bt(lanes::vec(linear_)));
        b.setAngularVelocity(bt(lanes::vec(angular_)));
    }

private:
    static V lanesOf(const btVector3& v) { return lanes::of(vec(v)); }

    V linear_, angular_, linearFactor_, angularFactor_;
    float inverseMass_;
    V inertia_[3];  // columns of the inverse inertia in the world's frame
};

// What one step knows of the body, shared by its wheels.
struct VehicleDriving::StepState {
    btRigidBody* body;
    const RigidBody* ignore;
    V centre, up, velocity, spin;
    Quat turn;
    V ahead[2], side[2];  // along and across the wheels' facing: the rear ones', the front ones'
    float massPerWheel, stiffness, damping, rayLength;
    float drive, resist;  // newtons for the whole vehicle: along the facing, against rolling
    float wheelDrive, wheelResist;  // each wheel's share of them over the step, as impulses
};

void VehicleDriving::physicsStep(float dt) {
    RigidBody* rb = object().get<RigidBody>();
    btRigidBody* body = rb && !rb->isKinematic ? world().physics().bulletBody(*rb) : nullptr;
    if (!body || !body->isInWorld() || wheels_.empty() || body->getInvMass() <= 0) {
        grounded_ = 0;
        return;
    }
    // Left at rest, the bus sleeps on its wheels as they stand until the throttle wakes it.
    if (throttle_ != 0) body->activate();
    if (!body->isActive()) {
        restFor_ = 0;
        return;
    }

    StepState s{};
    s.body = body;
    s.ignore = rb;
    s.centre = lanes::of(vec(body->getWorldTransform().getOrigin()));
    s.turn = quat(body->getWorldTransform().getRotation());
    s.up = lanes::turned(s.turn, lanes::of(Vec3::up()));
    s.velocity = lanes::of(vec(body->getLinearVelocity()));
    s.spin = lanes::of(vec(body->getAngularVelocity()));
    s.massPerWheel = 1 / body->getInvMass() / static_cast<float>(wheels_.size());
    // Each spring carries its share of the weight at half its travel, damped near critically.
    s.stiffness = s.massPerWheel * kGravity / (0.5f * suspensionTravel);
    s.damping = 1.4f * std::sqrt(s.stiffness * s.massPerWheel);
    s.rayLength = wheelRadius + suspensionTravel;
    if (fallsAsleep(*body, s, dt)) return;
    grounded_ = 0;
    s.ahead[0] = lanes::turned(s.turn, lanes::of(Vec3::forward()));
    s.side[0] = lanes::turned(s.turn, lanes::of(Vec3::right()));
    const float speed = lanes::dot(s.velocity, s.ahead[0]);
    frontLock_ = lock(speed);
    const Quat steered = s.turn * Quat::euler(0, steering_ * frontLock_, 0);
    s.ahead[1] = lanes::turned(steered, lanes::of(Vec3::forward()));
    s.side[1] = lanes::turned(steered, lanes::of(Vec3::right()));
    setPedals(s, speed, dt);
    castWheelRays(s);
    Impulses impulses(*body);
    for (size_t i = 0; i < wheels_.size(); ++i) wheelStep(wheels_[i], rayFrom_[i], rayHit_[i], s, impulses, dt);
    impulses.writeTo(*body);
}

// The wheels' rays share their direction and length: cast together, what they have in common is
// worked out once.
void VehicleDriving::castWheelRays(const StepState& s) {
    rayFrom_.resize(wheels_.size());
    rayHit_.resize(wheels_.size());
    for (size_t i = 0; i < wheels_.size(); ++i)
        rayFrom_[i] = lanes::vec(s.centre + lanes::turned(s.turn, lanes::of(wheels_[i].local)));
    world().physics().raycasts(rayFrom_, lanes::vec(-s.up), s.rayLength, groundMask, rayHit_, s.ignore);
}

// Bullet judges rest after this step's impulses, and those that hold the bus up on its springs
// would never let it see one: the bus judges before them, by Bullet's own thresholds and time.
bool VehicleDriving::fallsAsleep(btRigidBody& body, const StepState& s, float dt) {
    const bool still = throttle_ == 0 && lanes::length(s.velocity) < body.getLinearSleepingThreshold() &&
                       lanes::length(s.spin) < body.getAngularSleepingThreshold();
    restFor_ = still ? restFor_ + dt : 0;
    if (restFor_ <= gDeactivationTime) return false;
    body.setActivationState(ISLAND_SLEEPING);
    body.setLinearVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    return true;
}

void VehicleDriving::setPedals(StepState& s, float speed, float dt) const {
    const bool braking = throttle_ < 0 && speed > kStoppedSpeed;
    s.drive = 0;
    if (throttle_ > 0)
        s.drive = motorForce * throttle_ / std::sqrt(static_cast<float>(gear_)) *
                  std::clamp(gearTopSpeed(gear_) - speed, 0.0f, 1.0f);
    else if (throttle_ < 0 && !braking)
        s.drive = motorForce * throttle_ * std::clamp(reverseSpeed + speed, 0.0f, 1.0f);
    const float coast = kCoastDeceleration * s.massPerWheel * static_cast<float>(wheels_.size());
    s.resist = braking ? brakeForce * -throttle_ : throttle_ == 0 ? coast : 0;
    const float n = static_cast<float>(wheels_.size());
    s.wheelDrive = s.drive / n * dt;
    s.wheelResist = s.resist / n * dt;
}

void VehicleDriving::wheelStep(Wheel& w, Vec3 at, const std::optional<RayHit>& hit, const StepState& s,
                               Impulses& impulses, float dt) {
    const float drop = (hit ? hit->distance : s.rayLength) - wheelRadius;
    if (!sameBits(drop, w.drop)) {
        w.drop = drop;
        ++dropChanges_;
    }
    if (!hit) return;
    ++grounded_;
    const V r = lanes::of(at) - s.centre;
    const V pointVelocity = s.velocity + lanes::cross(s.spin, r);
    const float load = std::max(0.0f, s.stiffness * (s.rayLength - hit->distance) - s.damping * lanes::dot(pointVelocity, s.up));
    impulses.apply(s.up * (load * dt), r);

    // The tyre pushes at the centre's height, so that cornering does not roll the body over.
    const V normal = lanes::of(hit->normal);
    const V ahead = onPlane(s.ahead[w.steers], normal);
    const V side = onPlane(s.side[w.steers], normal);
    float along = s.wheelDrive;
    if (s.resist > 0) {
        const float stop = lanes::dot(pointVelocity, ahead) * s.massPerWheel;
        along -= std::clamp(stop, -s.wheelResist, s.wheelResist);
    }
    float across = -lanes::dot(pointVelocity, side) * s.massPerWheel * kSideCorrection;
    const float limit = grip * load * dt;
    if (float total; beyond(along, across, limit, total)) {
        along *= limit / total;
        across *= limit / total;
    }
    impulses.apply(ahead * along + side * across, r - s.up * lanes::dot(r, s.up));
}

}  // namespace zb
