/*
 * Turns engine colliders and rigid bodies into Bullet shapes and objects, and finds the way back
 * from a Bullet object to its collider. A collider's kind is read once, when its entry is built;
 * size and scale are then boiled down to a key, and the shape is made from that key. Entries queue
 * themselves in the shared notices for the next sync, and take themselves out again when they die.
 */
#include "platform/physics/PhysicsEntries.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"

#include "platform/terrain/Terrain.hpp"
#include "platform/terrain/TerrainCollider.hpp"

namespace zb {

namespace {
constexpr float kMinSize = 1e-4f;
constexpr float kSleepSpeed = 0.02f;  // metres per second, held for Bullet's two seconds
constexpr float kSleepSpin = 0.02f;   // radians per second
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

ShapeKind kindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const TerrainCollider*>(&c)) return ShapeKind::Terrain;
    return ShapeKind::None;
}

// Scale signs are dropped, so a mirrored object keeps a positive size. A terrain collider without
// a terrain gives the empty key, for which makeShape returns null.
ShapeKey shapeKeyOf(ShapeKind kind, const Collider& c, Vec3 worldScale) {
    Vec3 s = absolute(worldScale);
    switch (kind) {
        case ShapeKind::Box: {
            Vec3 half = static_cast<const BoxCollider&>(c).size().scaled(s) * 0.5f;
            return {kind, {std::max(half.x, kMinSize), std::max(half.y, kMinSize), std::max(half.z, kMinSize)}};
        }
        case ShapeKind::Sphere: {
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            float r = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z});
            return {kind, {std::max(r, kMinSize), 0, 0}};
        }
        case ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            float r = std::max(cap.radius() * std::max(s.x, s.z), kMinSize);
            // The height includes both caps, so it is held to at least two radii: radius 0.5 and
            // height 2 at scale (2, 1, 1) give r = 1 and height 2, all cap.
            return {kind, {r, std::max(cap.height() * s.y, 2 * r), 0}};
        }
        case ShapeKind::Terrain: {
            const Terrain* t = static_cast<const TerrainCollider&>(c).terrain();
            if (!t) return {};
            const TerrainData& d = t->terrainData();
            return {kind, {float(d.cellsX()), float(d.cellsZ()), float(d.heightRevision())}};
        }
        case ShapeKind::None: break;
    }
    return {};
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key, const Collider& c) {
    switch (key.kind) {
        case ShapeKind::Box: {
            // With half extents (1, 0.02, 1) the margin becomes 0.01.
            auto box = std::make_unique<btBoxShape>(bt(key.dims));
            // Bullet's margin sits inside the box; keep it from swallowing thin boxes.
            box->setMargin(std::min(0.04f, 0.5f * std::min({key.dims.x, key.dims.y, key.dims.z})));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(key.dims.x);
        // Bullet wants the distance between the cap centres, not the full height; the key's lower
        // bound on height keeps it from going negative.
        case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(key.dims.x, key.dims.y - 2 * key.dims.x);
        case ShapeKind::Terrain: return static_cast<const TerrainCollider&>(c).makeShape();
        case ShapeKind::None: break;
    }
    return nullptr;
}

Vec3 shapeOffsetOf(const ShapeKey& key, const Collider& c) {
    return key.kind == ShapeKind::Terrain ? static_cast<const TerrainCollider&>(c).shapeMiddle() : Vec3{};
}

ColliderEntry::ColliderEntry(Collider& c, uint64_t n, Notices& heard)
    : Proxy{false}, collider(&c), kind(kindOf(c)), notices(&heard), serial(n) {
    // Queued by hand, since `raised` starts out true and raise() would return at once.
    notices->raised.push_back(this);
    c.entry_ = this;
    c.transform().watch(*this);
}

ColliderEntry::~ColliderEntry() {
    collider->transform().unwatch(*this);
    collider->entry_ = nullptr;
    // The lists hold bare pointers, so one left behind would dangle at the next sync. The notices
    // must outlive their entries.
    if (raised) std::erase(notices->raised, this);
    if (carried) std::erase(notices->carried, this);
}

bool ColliderEntry::placeMayHaveChanged(const Transform& origin, bool poseOnly) {
    // The short way holds only when the body's own object moved: a move of an object between body
    // and collider changes the collider's place on the body, and needs a full reading.
    if (poseOnly && !raised && active && owner && &owner->rb->object().transform() == &origin) {
        if (zone && !carried) {
            carried = true;
            notices->carried.push_back(this);
        }
        return false;
    }
    raise();
    return true;
}

PhysicsBody::PhysicsBody(RigidBody& r) : Proxy{true}, rb(&r) {
    // A mass above zero makes Bullet start the body as dynamic, not static.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    body = std::make_unique<btRigidBody>(info);
    // entryAt casts the void pointer back to Proxy, so exactly a Proxy pointer must go in.
    body->setUserPointer(static_cast<Proxy*>(this));
    // Bullet's own thresholds would stop a bus creeping at walking pace; these only one at rest.
    body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
}

Bounds boundsOf(const btCollisionObject& o) {
    // Room for rounding between the box, worked out in the world, and a shape's own ray test.
    constexpr float kPadding = 0.01f;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    return {{lo.x() - kPadding, lo.y() - kPadding, lo.z() - kPadding, hi.x() + kPadding, hi.y() + kPadding,
             hi.z() + kPadding}};
}

// The collider behind a Bullet object; for a body, the compound child `index`.
ColliderEntry* entryAt(const btCollisionObject* o, int index) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    if (!p) return nullptr;
    if (!p->isBody) return const_cast<ColliderEntry*>(static_cast<const ColliderEntry*>(p));
    const auto& parts = static_cast<const PhysicsBody*>(p)->parts;
    if (parts.empty()) return nullptr;
    // An index outside the parts, such as -1, falls back to the first one.
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[index].entry : parts[0].entry;
}

}  // namespace zb
