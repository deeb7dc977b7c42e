#pragma once
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCollisionShape;
class btCompoundCollisionAlgorithm;

namespace zb {

// A body (Bullet's compound of its colliders' shapes) against the ground's height field. It is
// Bullet's own compound test, asked only while the body holds contacts with the ground or one of
// its shapes could make some: a bus on its springs rides clear of the ground most steps, and
// Bullet's way there goes through the compound, each shape and the field's triangles under it
// only to find nothing to touch.
class BodyGroundCollision : public btCollisionAlgorithm {
public:
    BodyGroundCollision(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~BodyGroundCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* out) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    bool touching();
    bool reaches(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& ground) const;
    static bool undersideReaches(const btBoxShape& box, const btTransform& place, const btCollisionShape& field,
                                 const btVector3& low, const btVector3& high, btScalar reach);

    btCompoundCollisionAlgorithm* bullet_;  // from the dispatcher's pool, as Bullet's own are
    bool swapped_;                          // the ground is body0
    btManifoldArray manifolds_;             // scratch
};

}  // namespace zb
