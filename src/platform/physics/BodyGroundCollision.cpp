#include "platform/physics/BodyGroundCollision.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <new>

#include "platform/terrain/TerrainCollider.hpp"

namespace zb {

namespace {

// Room for rounding between our boxes and those Bullet works out on its way.
constexpr btScalar kSlack = 1e-3f;

}  // namespace

// Bullet's pool hands out blocks the size of its own largest pair test, this one's included.
static_assert(sizeof(BodyGroundCollision) <= sizeof(btCompoundCollisionAlgorithm));

BodyGroundCollision::BodyGroundCollision(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btCollisionAlgorithm(ci), swapped_(swapped) {
    void* mem = m_dispatcher->allocateCollisionAlgorithm(sizeof(btCompoundCollisionAlgorithm));
    bullet_ = new (mem) btCompoundCollisionAlgorithm(ci, body0, body1, swapped);
}

BodyGroundCollision::~BodyGroundCollision() {
    bullet_->~btCompoundCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(bullet_);
}

void BodyGroundCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* out) {
    const btCollisionObjectWrapper& body = swapped_ ? *body1 : *body0;
    const btCollisionObjectWrapper& ground = swapped_ ? *body0 : *body1;
    if (touching() || reaches(body, ground)) bullet_->processCollision(body0, body1, info, out);
}

btScalar BodyGroundCollision::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                    const btDispatcherInfo& info, btManifoldResult* out) {
    return bullet_->calculateTimeOfImpact(body0, body1, info, out);
}

void BodyGroundCollision::getAllContactManifolds(btManifoldArray& manifolds) { bullet_->getAllContactManifolds(manifolds); }

// Held contacts are Bullet's to bring up to date or let go.
bool BodyGroundCollision::touching() {
    manifolds_.resize(0);
    bullet_->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() > 0) return true;
    return false;
}

// Each shape's box as Bullet's test of it against the field would make it, in the field's frame;
// a box shape is also held against its lowest face's plane, which on a slope lies along the
// ground while its bounding box's bottom lies below the ground's higher side.
bool BodyGroundCollision::reaches(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& ground) const {
    const auto& compound = static_cast<const btCompoundShape&>(*body.getCollisionShape());
    const btCollisionShape& field = *ground.getCollisionShape();
    const btTransform toField = ground.getWorldTransform().inverse();
    const btScalar extra = field.getMargin() + kSlack;
    const btVector3 room(extra, extra, extra);
    const btScalar reach = compound.getContactBreakingThreshold(gContactBreakingThreshold) + kSlack;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& shape = *compound.getChildShape(i);
        const btTransform place = toField * (body.getWorldTransform() * compound.getChildTransform(i));
        btVector3 low, high;
        shape.getAabb(place, low, high);
        low -= room;
        high += room;
        if (!TerrainCollider::groundReaches(field, low, high)) continue;
        if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        if (undersideReaches(static_cast<const btBoxShape&>(shape), place, field, low, high, reach)) return true;
    }
    return false;
}

// Whether a corner under a box comes within `reach` (Bullet's distance for keeping a contact) of
// the plane of its face turned most to the ground. If none does, every triangle between them
// lies beyond that plane too, and Bullet would find nothing.
bool BodyGroundCollision::undersideReaches(const btBoxShape& box, const btTransform& place, const btCollisionShape& field,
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

btCollisionAlgorithm* BodyGroundCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BodyGroundCollision));
    return new (mem) BodyGroundCollision(ci, body0, body1, m_swapped);
}

}  // namespace zb
