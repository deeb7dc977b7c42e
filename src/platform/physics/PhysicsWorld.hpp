#pragma once
#include <memory>
#include <optional>

#include "platform/math/Vec3.hpp"

namespace zb {

class Collider;
class World;

struct RayHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// The physics of one world, on Bullet. Colliders and rigid bodies register themselves.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    // Runs the fixed steps due for this much game time, dispatching zone and collision events
    // after each step.
    void simulate(float gameDeltaTime, float fixedStep);
    // First hit along a ray of this length, counting colliders on layers in the mask.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, uint32_t layerMask) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zb
