#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace zb {

// Bullet's broadphase tree of boxes, but a moving proxy's box that stays within its leaf (a bus
// going on within the room its leaf reaches ahead of it, a walker standing still) is filed the
// short way: Bullet, changing neither tree then, only counts the call, keeps the box and files the
// proxy under the present stage, and that is all done here. Other boxes are Bullet's.
class BoxTree : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

}  // namespace zb
