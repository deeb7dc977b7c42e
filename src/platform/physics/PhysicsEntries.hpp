#pragma once
// What the physics world keeps per collider and rigid body; shared by its source files only.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/FixedColliderGrid.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace zb {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

enum class ShapeKind { None, Box, Sphere, Capsule, Terrain };
ShapeKind kindOf(const Collider& c);

// A shape's world-scaled dimensions: box half extents, sphere (radius), capsule (radius, height);
// a terrain's (cells across, cells along, height revision), since its heights are its own.
struct ShapeKey {
    ShapeKind kind = ShapeKind::None;
    Vec3 dims{};
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey shapeKeyOf(ShapeKind kind, const Collider& c, Vec3 worldScale);
// A shape's own size fields (box size; sphere radius; capsule radius and height); a terrain's
// key, which changes with its heights. Inline: every collider is asked every step.
inline Vec3 shapeFieldsOf(ShapeKind kind, const Collider& c) {
    switch (kind) {
        case ShapeKind::Box: return static_cast<const BoxCollider&>(c).size;
        case ShapeKind::Sphere: return {static_cast<const SphereCollider&>(c).radius, 0, 0};
        case ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return {cap.radius, cap.height, 0};
        }
        case ShapeKind::Terrain: return shapeKeyOf(kind, c, {}).dims;
        case ShapeKind::None: break;
    }
    return {};
}
std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key, const Collider& c);
// Where the shape's own origin stands in the collider's frame: a terrain's height field is
// centred on its middle.
Vec3 shapeOffsetOf(const ShapeKey& key, const Collider& c);

// What a Bullet object's user pointer leads to. Objects others add to Bullet's world directly
// (the vehicle package) keep a null user pointer and are left to Bullet's own rules.
struct Proxy {
    bool isBody;
};

struct ColliderEntry : Proxy {
    ColliderEntry(Collider& c, uint64_t n);
    ~ColliderEntry();
    ColliderEntry(const ColliderEntry&) = delete;
    ColliderEntry& operator=(const ColliderEntry&) = delete;
    Collider* collider;
    ShapeKind kind;
    // Raised by its object's transform whenever its place may have changed (moved, re-parented,
    // shown, hidden or doomed, itself or an ancestor), so that an unmoved one is not read.
    bool placeChanged = true;
    bool active = false;  // took part at the last sync
    bool hidden = false;  // its object, or an ancestor, was hidden or doomed at the last sync
    bool zone = false;
    bool inWorld = false;
    // What else its last sync read; with its place unchanged, the same again means the same
    // outcome, so most colliders, which never move, cost a few comparisons a step.
    struct Inputs {
        uint64_t bodies = UINT64_MAX;  // the registered bodies' revision
        Vec3 center{};
        Vec3 fields{};
        bool enabled = false;
        bool trigger = false;
        static Inputs of(uint64_t bodies, const Collider& c, ShapeKind kind) {
            return {bodies, c.center, shapeFieldsOf(kind, c), c.enabled, c.isTrigger};
        }
        // Bit for bit: a NaN set once is not a change every step.
        bool matches(uint64_t bodiesNow, const Collider& c, ShapeKind kind) const {
            return bodies == bodiesNow && enabled == c.enabled && trigger == c.isTrigger && sameBits(center, c.center) &&
                   sameBits(fields, shapeFieldsOf(kind, c));
        }
    } seen;
    PhysicsBody* owner = nullptr;   // the rigid body it moves with
    PhysicsBody* partOf = nullptr;  // the body whose compound holds its shape
    uint64_t serial;                // registration order: stable keys and a deterministic event order
    std::unique_ptr<btCollisionShape> shape;
    ShapeKey key;
    // Its own Bullet object, used when it is static or a zone; a solid collider of a rigid body
    // is a child shape of that body's compound instead.
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    // The pose last given to its own object, to skip unmoved ones cheaply; a zone riding on a
    // body also keeps its place on the body.
    Vec3 position{};
    Quat rotation{};
    Vec3 ridePosition{};
    Quat rideRotation{};
    Vec3 shapeOffset{};  // shapeOffsetOf its shape
};

// A collider's shape placed in its body's frame (the body object's pose, unscaled).
struct Part {
    ColliderEntry* entry;
    btCollisionShape* shape;
    Vec3 position;
    Quat rotation;
    bool operator==(const Part& o) const {
        return entry == o.entry && shape == o.shape && position == o.position && same(rotation, o.rotation);
    }
};

struct PhysicsBody : Proxy {
    explicit PhysicsBody(RigidBody& r);
    RigidBody* rb;
    std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>();
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool active = false;
    bool kinematic = false;
    float mass = -1;
    std::vector<Part> parts, nextParts;
    // The pose last written to the transform: a different one means scene code moved the body.
    bool placed = false;
    Vec3 writtenPosition;
    Quat writtenRotation;
    btVector3 eventVelocity{0, 0, 0};  // its velocity going into the step, for collision events
    Bounds rayBox{};                   // where rays look for it: its box as it last moved or changed
    bool gravity = true, freezeRotation = false;  // as last read, to wake it when they change
    bool resting = false;                          // asleep after the last step, its pose written
    bool zonesAwake = true;                        // as its zones were last set
};

// The collider behind a Bullet object; for a body, the compound child `index`.
ColliderEntry* entryAt(const btCollisionObject* o, int index);

// The box around a Bullet object's shape where it stands, with room for rounding.
Bounds boundsOf(const btCollisionObject& o);

// The first collider on a mask layer that a ray enters, passing zones and `ignore`'s colliders.
std::optional<RayHit> castRay(FixedColliderGrid& fixed, const std::vector<std::unique_ptr<PhysicsBody>>& bodies,
                              Vec3 origin, Vec3 direction, float length, uint32_t layerMask, const PhysicsBody* ignore);

}  // namespace zb
