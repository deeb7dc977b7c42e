#include "platform/headless/Steering.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::steering {

namespace {
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// Walking: full turn beyond this many degrees off, and no walking beyond the second.
constexpr float kStickTurnAngle = 25;
constexpr float kStickWalkAngle = 40;
// Driving: metres per second on the open road and in a sharp turn; full lock beyond the angle.
constexpr float kCruiseSpeed = 9;
constexpr float kTurnSpeed = 4;
constexpr float kSharpTurn = 25;
constexpr float kFullLockAngle = 20;
constexpr float kThrottlePerSpeed = 0.4f;  // throttle per m/s short of the wanted speed
constexpr float kApproachPerMetre = 0.5f;  // m/s of wanted speed per metre left to the stop

float yawOf(float x, float z) { return std::atan2(x, z) * kDegrees; }
float throttleFor(float wanted, float speed) { return std::clamp((wanted - speed) * kThrottlePerSpeed, -1.0f, 1.0f); }
}  // namespace

float headingError(const Transform& t, Vec3 point) {
    Vec3 facing = t.forward();
    Vec3 to = point - t.position();
    float error = yawOf(to.x, to.z) - yawOf(facing.x, facing.z);
    while (error > 180) error -= 360;
    while (error < -180) error += 360;
    return error;
}

float groundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec2 stickToward(const Transform& figure, Vec3 point) {
    float error = headingError(figure, point);
    float turn = std::clamp(error / kStickTurnAngle, -1.0f, 1.0f);
    return {turn, std::abs(error) < kStickWalkAngle ? 1.0f : 0.0f};
}

Pedals pedalsToward(const Transform& bus, float forwardSpeed, Vec3 point, bool stopThere) {
    float error = headingError(bus, point);
    float wanted = std::abs(error) > kSharpTurn ? kTurnSpeed : kCruiseSpeed;
    if (stopThere) wanted = std::min(wanted, groundDistance(bus.position(), point) * kApproachPerMetre);
    return {throttleFor(wanted, forwardSpeed), std::clamp(error / kFullLockAngle, -1.0f, 1.0f)};
}

Pedals brake(float forwardSpeed) { return {throttleFor(0, forwardSpeed), 0}; }

}  // namespace zb::steering
