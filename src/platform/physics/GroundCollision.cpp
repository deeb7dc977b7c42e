#include "platform/physics/GroundCollision.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>
#include <cstring>
#include <new>

#include "platform/terrain/TerrainCollider.hpp"

namespace zb {

namespace {

// Room for rounding between our boxes and those Bullet works out on its way.
constexpr btScalar kSlack = 1e-3f;
// How far a box found clear of the ground is grown round and below, for the next steps.
constexpr btScalar kLead = 1, kDrop = 0.1f;

}  // namespace

// Bullet's pool hands out blocks the size of its own largest pair test, this one's included.
static_assert(sizeof(GroundCollision) <= sizeof(btCompoundCollisionAlgorithm));

GroundCollision::GroundCollision(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* bullet,
                                 bool swapped)
    : btCollisionAlgorithm(ci), bullet_(bullet), swapped_(swapped) {}

GroundCollision::~GroundCollision() {
    bullet_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(bullet_);
}

// A compound's shape is asked by Bullet's compound test only once the whole body passed here.
void GroundCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& info, btManifoldResult* out) {
    const btCollisionObjectWrapper& thing = swapped_ ? *body1 : *body0;
    const btCollisionObjectWrapper& ground = swapped_ ? *body0 : *body1;
    const bool part = thing.getCollisionShape() != thing.getCollisionObject()->getCollisionShape();
    clear_ = !part && !touching() && !reaches(thing, ground);
    if (!clear_) bullet_->processCollision(body0, body1, info, out);
}

btScalar GroundCollision::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                const btDispatcherInfo& info, btManifoldResult* out) {
    return bullet_->calculateTimeOfImpact(body0, body1, info, out);
}

void GroundCollision::getAllContactManifolds(btManifoldArray& manifolds) { bullet_->getAllContactManifolds(manifolds); }

// Held contacts are Bullet's to bring up to date or let go. Only Bullet's test adds them: while
// it is not asked, there are none still.
bool GroundCollision::touching() {
    if (clear_) return false;
    manifolds_.resize(0);
    bullet_->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() > 0) return true;
    return false;
}

// Each shape's box as Bullet's test of it against the field would make it, in the field's frame.
bool GroundCollision::reaches(const btCollisionObjectWrapper& thing, const btCollisionObjectWrapper& ground) {
    const btCollisionShape& field = *ground.getCollisionShape();
    const btScalar extra = field.getMargin() + kSlack;
    const btVector3 room(extra, extra, extra);
    const btCollisionObject& object = *thing.getCollisionObject();
    if (!boxReaches(object, ground.getWorldTransform(), field, room)) return false;
    const btTransform toField = ground.getWorldTransform().inverse();
    const btCollisionShape& shape = *thing.getCollisionShape();
    if (!shape.isCompound()) return shapeReaches(shape, toField * thing.getWorldTransform(), field, room, object);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const btTransform place = toField * thing.getWorldTransform();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (shapeReaches(*compound.getChildShape(i), place * compound.getChildTransform(i), field, room, object))
            return true;
    return false;
}

// A box shape is also held against its lowest face's plane, which on a slope lies along the
// ground while its bounding box's bottom lies below the ground's higher side. Bullet keeps
// contacts within a distance of the object's whole shape, whichever of its parts meets them.
bool GroundCollision::shapeReaches(const btCollisionShape& shape, const btTransform& place, const btCollisionShape& field,
                                   const btVector3& room, const btCollisionObject& thing) {
    btVector3 low, high;
    shape.getAabb(place, low, high);
    low -= room;
    high += room;
    if (!TerrainCollider::groundReaches(field, low, high)) return false;
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    if (reach_ < 0) reach_ = thing.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold) + kSlack;
    return undersideReaches(static_cast<const btBoxShape&>(shape), place, field, low, high, reach_);
}

// The box Bullet's broadphase gave an awake object as this step began holds all of its shapes.
bool GroundCollision::boxReaches(const btCollisionObject& thing, const btTransform& fieldAt, const btCollisionShape& field,
                                 const btVector3& room) {
    const btBroadphaseProxy* proxy = thing.getBroadphaseHandle();
    if (!proxy || !thing.isActive()) return true;
    btVector3 low, high;
    intoField(proxy->m_aabbMin, proxy->m_aabbMax, fieldAt, low, high);
    return groundReaches(field, low - room, high + room);
}

// Bullet's sums for a box taken into the field's frame. A field that stands unturned, as the
// ground does, turns nothing: its middle only moves and its half size stays, the same box.
void GroundCollision::intoField(const btVector3& min, const btVector3& max, const btTransform& fieldAt, btVector3& low,
                                btVector3& high) {
    if (!unturned(fieldAt.getBasis())) return btTransformAabb(min, max, 0, fieldAt.inverse(), low, high);
    const btVector3 half = btScalar(0.5) * (max - min);
    const btVector3 middle = btScalar(0.5) * (max + min) + (-fieldAt.getOrigin());
    low = middle - half;
    high = middle + half;
}

// The ground under a box is part of that under any box around it, so a box within one found
// clear is clear too: each miss asks for a box grown by a lead first, which the next steps of a
// body riding clear of the ground stay within.
bool GroundCollision::groundReaches(const btCollisionShape& field, const btVector3& low, const btVector3& high) {
    if (within(low, high, clearLow_, clearHigh_)) return false;
    const btVector3 lead(kLead, kDrop, kLead);
    if (!TerrainCollider::groundReaches(field, low - lead, high + lead)) {
        clearLow_ = low - lead;
        clearHigh_ = high + lead;
        return false;
    }
    return TerrainCollider::groundReaches(field, low, high);
}

bool GroundCollision::unturned(const btMatrix3x3& turn) {
    static const btMatrix3x3 none(1, 0, 0, 0, 1, 0, 0, 0, 1);
    return std::memcmp(&turn, &none, sizeof(btMatrix3x3)) == 0;
}

bool GroundCollision::within(const btVector3& low, const btVector3& high, const btVector3& outerLow,
                             const btVector3& outerHigh) {
    for (int i = 0; i < 3; ++i)
        if (!(low[i] >= outerLow[i] && high[i] <= outerHigh[i])) return false;
    return true;
}

// Whether a corner under a box comes within `reach` (Bullet's distance for keeping a contact) of
// the plane of its face turned most to the ground. If none does, every triangle between them
// lies beyond that plane too, and Bullet would find nothing.
bool GroundCollision::undersideReaches(const btBoxShape& box, const btTransform& place, const btCollisionShape& field,
                                       const btVector3& low, const btVector3& high, btScalar reach) {
    const btMatrix3x3& turn = place.getBasis();
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(turn[1][a]) > std::fabs(turn[1][axis])) axis = a;
    btVector3 down = turn.getColumn(axis);
    if (down.y() > 0) down = -down;
    const btScalar limit = place.getOrigin().dot(down) + box.getHalfExtentsWithMargin()[axis] + reach;
    return TerrainCollider::groundRisesTo(field, low, high, down, limit);
}

btCollisionAlgorithm* GroundCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
    btCollisionAlgorithmCreateFunc* own = config.getCollisionAlgorithmCreateFunc(
        body0->getCollisionShape()->getShapeType(), body1->getCollisionShape()->getShapeType());
    btCollisionAlgorithm* bullet = own->CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(GroundCollision));
    return new (mem) GroundCollision(ci, bullet, m_swapped);
}

void GroundCollision::registerWith(btCollisionDispatcher& dispatcher, CreateFunc& pairs, CreateFunc& swapped) {
    for (int type : {COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(type, TERRAIN_SHAPE_PROXYTYPE, &pairs);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, type, &swapped);
    }
}

}  // namespace zb
