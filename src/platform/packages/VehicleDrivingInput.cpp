// The driving package's side that faces the player: the pedals, the three ways of steering, the
// on-screen controls shown for the chosen way, the gear display and the stuck-bus remedy.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/World.hpp"
#include "platform/packages/VehicleDriving.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb {

namespace {

constexpr float kWheelTurn = 135;     // degrees the on-screen wheel turns each way to full lock
constexpr float kProgress = 1.5f;     // metres a pushed bus must make to count as moving
constexpr float kHeldDrag = 10;       // a drag this strong means the game holds the bus still
constexpr float kFallenBelow = -20;   // metres: off the world
constexpr float kDegrees = 57.2957795f;

bool held(const Ref<Button>& b) { return b && b->live() && b->pressed(); }

float moveTowards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// Clockwise from the top of the wheel, degrees; the canvas grows downwards.
float angleAround(Vec2 centre, Vec2 p) { return std::atan2(p.x - centre.x, centre.y - p.y) * kDegrees; }

float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

void show(const Ref<Button>& b, bool shown) {
    if (b) b->object().setShown(shown);
}

}  // namespace

const char* VehicleDriving::nameOf(MobileInput input) {
    switch (input) {
        case MobileInput::TouchButtons: return "touch buttons";
        case MobileInput::Tilt: return "tilt";
        case MobileInput::SteeringWheel: return "steering wheel";
    }
    return "";
}

void VehicleDriving::setMobileInput(MobileInput input) {
    mobileInput = input;
    World::current().log().write(std::string("Vehicle input: ") + nameOf(input));
}

void VehicleDriving::setSemiAutoGear(bool semiAuto) {
    semiAutoGear = semiAuto;
    world().log().write(semiAuto ? "Vehicle gears: semi-automatic" : "Vehicle gears: automatic");
}

void VehicleDriving::readInput(float dt) {
    const bool on = controls && controls->live();
    const Input& in = world().input();
    const float throttle =
        on ? in.throttle() + static_cast<float>(held(accelerateButton)) - static_cast<float>(held(brakeButton)) : 0;
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    const float target = on ? steerTarget(in, dt) : 0;
    // Let go, the steering springs back faster than it is turned.
    const bool centring = std::fabs(target) < std::fabs(steering_) && target * steering_ >= 0;
    steering_ = moveTowards(steering_, target, (centring ? centreSpeed : steerSpeed) * dt);
}

// Keys, a gamepad and a script always steer; on top of them the chosen way's own control.
float VehicleDriving::steerTarget(const Input& in, float dt) {
    float steer = in.steering();
    switch (mobileInput) {
        case MobileInput::TouchButtons:
            steer += static_cast<float>(held(steerRightButton)) - static_cast<float>(held(steerLeftButton));
            break;
        case MobileInput::Tilt: steer += in.tilt(); break;
        case MobileInput::SteeringWheel: {
            if (std::optional<float> dragged = wheelDrag(in)) wheelTurn_ = *dragged;
            else wheelTurn_ = moveTowards(wheelTurn_, 0, centreSpeed * dt);
            steer += wheelTurn_;
            break;
        }
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

// While a press that began on the wheel is held, the wheel turns as far round as the finger goes.
std::optional<float> VehicleDriving::wheelDrag(const Input& in) {
    const UiRect* rect = steeringWheel && steeringWheel->shownInHierarchy() ? steeringWheel->get<UiRect>() : nullptr;
    if (!rect || !in.pointerHeld()) dragging_ = false;
    if (!rect) return std::nullopt;
    const Vec2 centre = rect->centre();
    if (in.pointerPressed() && rect->contains(in.pointerPressPosition())) {
        dragging_ = true;
        grabAngle_ = angleAround(centre, in.pointerPressPosition()) - wheelTurn_ * kWheelTurn;
    }
    if (!dragging_) return std::nullopt;
    // Unwrapped against the last turn, so that going past the bottom does not flip it over.
    const float last = wheelTurn_ * kWheelTurn;
    const float turned = last + wrapped(angleAround(centre, in.pointer()) - grabAngle_ - last);
    return std::clamp(turned / kWheelTurn, -1.0f, 1.0f);
}

// Each way shows its own controls only; the wheel's knob is placed only while the wheel is the way.
void VehicleDriving::showControls() const {
    const bool buttons = mobileInput == MobileInput::TouchButtons;
    const bool wheel = mobileInput == MobileInput::SteeringWheel;
    show(steerLeftButton, buttons);
    show(steerRightButton, buttons);
    if (steeringWheel) steeringWheel->setShown(wheel);
    if (wheel) placeWheelKnob();
}

void VehicleDriving::placeWheelKnob() const {
    const UiRect* rect = steeringWheel ? steeringWheel->get<UiRect>() : nullptr;
    SceneObject* knob = steeringWheel ? wheelKnob_.in(*steeringWheel) : nullptr;
    UiRect* knobRect = knob ? knob->get<UiRect>() : nullptr;
    if (!rect || !knobRect) return;
    const float a = wheelTurn_ * kWheelTurn / kDegrees, r = 0.38f * std::min(rect->size.x, rect->size.y);
    knobRect->position = rect->centre() + Vec2{std::sin(a), -std::cos(a)} * r - knobRect->size * 0.5f;
}

// Written only when it changes: a string built each frame cost more than the rest of the display.
void VehicleDriving::showGear() {
    Text* text = gearText.get();
    if (!text) return;
    const Shown now{text, gear_, semiAutoGear};
    if (now == gearShown_) return;
    gearShown_ = now;
    text->text = "Gear " + std::to_string(gear_) + (semiAutoGear ? "" : " (auto)");
}

// --- the stuck bus ---

void VehicleDriving::watchProgress(float dt) {
    const RigidBody* rb = object().get<RigidBody>();
    if (recoveryPoints.empty() || !rb || rb->isKinematic || !(dt > 0)) return;
    const Vec3 at = transform().position();
    if (at.y < kFallenBelow) return recover();
    // Upright and not pushed, it cannot be stuck; pushed, only its progress counts.
    const bool pushing = std::fabs(throttle_) > 0.2f && rb->drag < kHeldDrag;
    if ((!pushing && !overturned()) || Vec3::distance(at, progressFrom_) > kProgress) {
        progressFrom_ = at;
        stuckFor_ = 0;
        return;
    }
    stuckFor_ += dt;
    if (stuckFor_ >= stuckSeconds) recover();
}

bool VehicleDriving::overturned() const { return transform().up().y < 0.3f; }

void VehicleDriving::recover() {
    const Vec3 at = transform().position();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& p : recoveryPoints)
        if (p && Vec3::distance(p->transform().position(), at) < bestDistance) {
            best = p.get();
            bestDistance = Vec3::distance(p->transform().position(), at);
        }
    if (!best) return;
    transform().setPosition(best->transform().position());
    transform().setRotation(best->transform().rotation());
    if (RigidBody* rb = object().get<RigidBody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    world().log().write("Vehicle stuck; set back on the road at " + best->name());
    progressFrom_ = best->transform().position();
    stuckFor_ = 0;
    steering_ = wheelTurn_ = 0;
}

}  // namespace zb
