/*
 * Moves a proxy between Bullet's per-stage lists without touching either tree while its new box
 * fits its leaf's volume; otherwise Bullet's own setAabb does the work.
 */
#include "platform/physics/BoxTree.hpp"

namespace zb {

namespace {

// The list of the proxies last boxed in one stage, newest first.
void unlink(btDbvtProxy& p, btDbvtProxy*& list) {
    if (p.links[0]) p.links[0]->links[1] = p.links[1];
    else list = p.links[1];
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
}

void link(btDbvtProxy& p, btDbvtProxy*& list) {
    p.links[0] = nullptr;
    p.links[1] = list;
    if (list) list->links[0] = &p;
    list = &p;
}

}  // namespace

void BoxTree::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                      btDispatcher* dispatcher) {
    auto& p = *static_cast<btDbvtProxy*>(proxy);
    // STAGECOUNT marks a proxy resting in Bullet's fixed tree, which has to go back to the moving
    // one.
    if (p.stage == STAGECOUNT || !p.leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax)))
        return btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    ++m_updates_call;
    // Unlink while p.stage still names the old list, whose head may be this proxy.
    unlink(p, m_stageRoots[p.stage]);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    p.stage = m_stageCurrent;
    link(p, m_stageRoots[m_stageCurrent]);
}

}  // namespace zb
