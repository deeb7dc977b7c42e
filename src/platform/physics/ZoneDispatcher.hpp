#pragma once
#include <btBulletCollisionCommon.h>

namespace zb {

// Bullet's dispatcher, but a zone meeting a capsule (a walker, say) is tried by an overlap test
// of our own: zone events read only whether the two overlap, and Bullet's general test for such
// pairs works out how deep they are whenever they do, which costs many times the answer. Pairs of
// boxes and spheres keep Bullet's own tests, which are cheap already. Its pass over the broadphase's
// pairs meets each as Bullet's default near callback would, in the same order, without the callback
// object, profiling marks and calls through pointers that Bullet's pass puts around every pair.
class ZoneDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType type) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    void meet(btBroadphasePair& pair, const btDispatcherInfo& info);
};

// Whether two convex shapes where they stand overlap or touch, margins and all, as Bullet's own
// contact test counts them.
bool shapesOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt);

}  // namespace zb
