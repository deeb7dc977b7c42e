#pragma once
// What the physics world keeps per collider and rigid body; shared by its source files only.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Transform.hpp"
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
inline bool sameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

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
std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key, const Collider& c);
// Where the shape's own origin stands in the collider's frame: a terrain's height field is
// centred on its middle.
Vec3 shapeOffsetOf(const ShapeKey& key, const Collider& c);

// What a Bullet object's user pointer leads to. Objects others add to Bullet's world directly
// (the vehicle package) keep a null user pointer and are left to Bullet's own rules.
struct Proxy {
    bool isBody;
};

struct ColliderEntry;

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

// The colliders the next sync visits: those to read afresh, and zones carried by their body.
struct Notices {
    std::vector<ColliderEntry*> raised, carried;
};

struct ColliderEntry : Proxy, Transform::Watcher {
    ColliderEntry(Collider& c, uint64_t n, Notices& notices);
    ~ColliderEntry();
    ColliderEntry(const ColliderEntry&) = delete;
    ColliderEntry& operator=(const ColliderEntry&) = delete;
    // Its collider or the place of its object changed (moved, re-parented, shown, hidden or
    // doomed, itself or an ancestor): the next sync reads it. The others are not looked at.
    void raise() {
        if (raised) return;
        raised = true;
        notices->raised.push_back(this);
    }
    // Its body's own move carries it, its place on the body unchanged: a part goes with the body
    // as it is; a zone, its own Bullet object, is taken along at the next sync.
    bool placeMayHaveChanged(const Transform& origin, bool poseOnly) override;
    // Whether its shape is in its owner's compound, as of its last sync.
    bool isPart() const { return active && owner && !zone; }
    Collider* collider;
    ShapeKind kind;
    bool raised = true;
    bool carried = false;
    Notices* notices;
    bool active = false;  // took part at the last sync
    bool hidden = false;  // its object, or an ancestor, was hidden or doomed at the last sync
    bool zone = false;
    bool inWorld = false;
    ShapeKey heightsSeen;           // a terrain's key at its last sync, as its heights are its own
    PhysicsBody* owner = nullptr;   // the rigid body it moves with
    PhysicsBody* partOf = nullptr;  // the body whose compound holds its shape
    Part part{};                    // its place on its owner, as last handed over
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
    bool partsChanged = false;  // a collider joined, left or changed its part: gather them again
    // The pose last written to the transform: a different one means scene code moved the body.
    bool placed = false;
    Vec3 writtenPosition;
    Quat writtenRotation;
    btVector3 eventVelocity{0, 0, 0};  // its velocity going into the step, for collision events
    Bounds rayBox{};                   // where rays look for it: its box as it last moved or changed
    bool rayBoxKnown = false;          // rayBox is that of its present compound at `rayBoxAt`
    btTransform rayBoxAt = btTransform::getIdentity();
    bool rayBoxStale = true;           // moved, maybe, since: looked at again by the first ray that needs it
    bool gravity = true, freezeRotation = false;  // as last read, to wake it when they change
    bool settingsApplied = false;                  // given to Bullet at least once
    bool resting = false;                          // asleep after the last step, its pose written
    bool zonesAwake = true;                        // as its zones were last set
};

// The collider behind a Bullet object; for a body, the compound child `index`.
ColliderEntry* entryAt(const btCollisionObject* o, int index);

// The box around a Bullet object's shape where it stands, with room for rounding.
Bounds boundsOf(const btCollisionObject& o);

// A ray from nowhere (a NaN or infinite origin) hits nothing: box and shape tests let NaN by.
inline bool rayFromSomewhere(Vec3 origin) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

// The first collider on a mask layer that a ray enters, passing zones and `ignore`'s colliders.
std::optional<RayHit> castRay(FixedColliderGrid& fixed, const std::vector<std::unique_ptr<PhysicsBody>>& bodies,
                              Vec3 origin, Vec3 direction, float length, uint32_t layerMask, const PhysicsBody* ignore);
// The same for rays alike but for their origins, each hit in its place in `hits`; one from
// nowhere is left without.
void castRays(FixedColliderGrid& fixed, const std::vector<std::unique_ptr<PhysicsBody>>& bodies,
              std::span<const Vec3> origins, Vec3 direction, float length, uint32_t layerMask, const PhysicsBody* ignore,
              std::span<std::optional<RayHit>> hits);

}  // namespace zb
