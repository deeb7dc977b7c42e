#pragma once
#include <optional>

#include "platform/math/Vec3.hpp"

namespace zb {

// Where a ray first enters a shape, everything in the shape's own frame; `direction` is a unit
// vector. A ray that starts inside the shape does not hit it, so a camera inside a wall still
// sees out.
struct ShapeRayHit {
    float distance;
    Vec3 normal;
};
std::optional<ShapeRayHit> rayBox(Vec3 origin, Vec3 direction, Vec3 halfExtents, float maxDistance);
std::optional<ShapeRayHit> raySphere(Vec3 origin, Vec3 direction, float radius, float maxDistance);
// Upright capsule: the straight part runs from y = -halfLength to +halfLength.
std::optional<ShapeRayHit> rayCapsule(Vec3 origin, Vec3 direction, float radius, float halfLength, float maxDistance);

}  // namespace zb
