#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/math/Vec3.hpp"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace zb {

class Collider;
class RigidBody;
class World;

struct RayHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// The physics of one world, on Bullet. Colliders and rigid bodies register themselves; what
// changed of their fields (sizes, flags, mass) and transforms is read again before the next
// step, so scene code may change them at any time.
//
// Who takes part: a collider that is enabled, on an object shown in the hierarchy and not being
// destroyed. A solid collider belongs to the nearest rigid body on its object or an ancestor; with
// none it is static. Contacts need a dynamic body on one side; zone events need a rigid body
// (dynamic or kinematic) on one side; two zones never meet.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs the fixed steps due for this much game time, dispatching zone and collision events
    // after each step.
    void simulate(float gameDeltaTime, float fixedStep);
    // First hit along a ray of this length, counting colliders on layers in the mask; zones are
    // never hit. The ray sees colliders as they were at the last step or at the first ray cast
    // of the frame, whichever came later. Colliders of `ignore` are passed through (a vehicle
    // looking for the ground under its wheels).
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, uint32_t layerMask,
                                  const RigidBody* ignore = nullptr) const;
    // Rays alike but for where they start (the follow camera's, across its picture), each hit in
    // its place in `hits` as raycast() finds it; what they have in common is worked out once.
    void raycasts(std::span<const Vec3> origins, Vec3 direction, float length, uint32_t layerMask,
                  std::span<std::optional<RayHit>> hits, const RigidBody* ignore = nullptr) const;

    // Registration, called from the components' attached() and detached().
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);

    // Bullet's own objects, for the vehicle package. Anything added to Bullet's world directly
    // must keep a null user pointer; zones carry CF_NO_CONTACT_RESPONSE. For wheel rays prefer
    // raycast(), which knows zones, layers and static colliders (plain btCollisionObjects).
    btDiscreteDynamicsWorld& bullet();
    btRigidBody* bulletBody(const RigidBody& body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zb
