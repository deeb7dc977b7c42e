#pragma once
#include "platform/core/Transform.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/math/Vec3.hpp"

namespace zb::steering {

// How far a point lies to the right of where the transform faces, in degrees (-180..180),
// seen from above.
float headingError(const Transform& t, Vec3 point);
// Distance on the ground, ignoring height.
float groundDistance(Vec3 a, Vec3 b);

// The stick a player pushes to walk a figure to a point: turn towards it, walk once it is
// roughly ahead.
Vec2 stickToward(const Transform& figure, Vec3 point);

// Throttle and steering a driver gives to head the bus for a point at a steady speed, slowing
// for sharp turns and, when it is the last point, to stand still on it.
struct Pedals {
    float throttle, steering;
};
Pedals pedalsToward(const Transform& bus, float forwardSpeed, Vec3 point, bool stopThere);
// What brings the bus to a stand.
Pedals brake(float forwardSpeed);

}  // namespace zb::steering
