#pragma once
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;

namespace zb {

// A body (Bullet's compound of its colliders' shapes) or a zone riding on one, against the
// ground's height field. It is Bullet's own test for the pair, asked only while the two hold
// contacts or the body's shapes could make some: a bus on its springs rides clear of the ground
// most steps, and Bullet's way there goes through the compound, each shape and the field's
// triangles under it only to find nothing to touch. The box Bullet's broadphase keeps for the
// body answers first for all its shapes.
class GroundCollision : public btCollisionAlgorithm {
public:
    GroundCollision(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* bullet, bool swapped);
    ~GroundCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* out) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes Bullet's own test for the pair, as `config` would, and puts this one around it.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(btCollisionConfiguration& config, bool swapped) : config(config) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionConfiguration& config;
    };
    // The shapes of bodies and zones, each way round against height fields.
    static void registerWith(btCollisionDispatcher& dispatcher, CreateFunc& pairs, CreateFunc& swapped);

private:
    bool touching();
    bool reaches(const btCollisionObjectWrapper& thing, const btCollisionObjectWrapper& ground);
    bool shapeReaches(const btCollisionShape& shape, const btTransform& place, const btCollisionShape& field,
                      const btVector3& room, const btCollisionObject& thing);
    bool boxReaches(const btCollisionObject& thing, const btTransform& fieldAt, const btCollisionShape& field,
                    const btVector3& room);
    static void intoField(const btVector3& min, const btVector3& max, const btTransform& fieldAt, btVector3& low,
                          btVector3& high);
    bool groundReaches(const btCollisionShape& field, const btVector3& low, const btVector3& high);
    static bool unturned(const btMatrix3x3& turn);
    static bool within(const btVector3& low, const btVector3& high, const btVector3& outerLow, const btVector3& outerHigh);
    static bool undersideReaches(const btBoxShape& box, const btTransform& place, const btCollisionShape& field,
                                 const btVector3& low, const btVector3& high, btScalar reach);

    btCollisionAlgorithm* bullet_;  // from the dispatcher's pool, as Bullet's own are
    bool swapped_;                  // the ground is body0
    btScalar reach_ = -1;           // Bullet's distance for keeping a contact, once asked
    bool clear_ = false;            // the last step found nothing to touch and left Bullet's test out
    btManifoldArray manifolds_;     // scratch
    // A box in the field's frame that the ground was found not to reach (none at first).
    btVector3 clearLow_{1, 1, 1}, clearHigh_{0, 0, 0};
};

}  // namespace zb
