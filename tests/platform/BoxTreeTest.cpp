#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <string>
#include <vector>

#include "platform/physics/BoxTree.hpp"

using namespace zb;

namespace {

// Bullet's broadphase over a row of boxes, some moving each step and some standing still.
template <class Tree>
struct Broadphase {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Tree tree;
    std::vector<btBroadphaseProxy*> proxies;

    explicit Broadphase(int count) {
        tree.m_prediction = 0.25f;  // leaves reach ahead of moving boxes, as the physics world has them
        for (int i = 0; i < count; ++i) {
            const btVector3 at(1.5f * i, 0, 0);
            proxies.push_back(tree.createProxy(at - btVector3(1, 1, 1), at + btVector3(1, 1, 1), BOX_SHAPE_PROXYTYPE,
                                               nullptr, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter,
                                               &dispatcher));
        }
    }
    ~Broadphase() {
        for (btBroadphaseProxy* p : proxies) tree.destroyProxy(p, &dispatcher);
    }

    // What later steps hang on: each proxy's stage, place in its stage's list and leaf, the trees'
    // sizes and the pairs, in their order.
    std::string state() {
        std::string out;
        auto bits = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
        for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
            for (const btDbvtProxy* p = tree.m_stageRoots[stage]; p; p = p->links[1]) bits(&p->m_uniqueId, sizeof(int));
        for (btBroadphaseProxy* proxy : proxies) {
            const auto* p = static_cast<const btDbvtProxy*>(proxy);
            bits(&p->stage, sizeof(int));
            bits(&p->leaf->volume, sizeof(btDbvtVolume));
            bits(&p->m_aabbMin, sizeof(btVector3));
            bits(&p->m_aabbMax, sizeof(btVector3));
        }
        for (const btDbvt& set : tree.m_sets) bits(&set.m_leaves, sizeof(int));
        bits(&tree.m_updates_call, sizeof(unsigned));
        const btBroadphasePairArray& pairs = tree.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            bits(&pairs[i].m_pProxy0->m_uniqueId, sizeof(int));
            bits(&pairs[i].m_pProxy1->m_uniqueId, sizeof(int));
        }
        return out;
    }
};

}  // namespace

// Boxes filed the short way leave the tree as Bullet's own tree leaves them, step by step: for
// proxies moving within their leaves and out of them, for ones standing still, for ones left alone
// a while (in Bullet's fixed set) and for ones that just stopped, whose leaves still reach ahead.
TEST(BoxTree, FilesBoxesAsBulletsTreeDoes) {
    constexpr int kBoxes = 6;
    Broadphase<btDbvtBroadphase> bullet(kBoxes);
    Broadphase<BoxTree> ours(kBoxes);
    int pairs = 0;
    for (int step = 0; step < 60; ++step) {
        const float way = (step / 4) % 2 ? -1 : 1;  // to and fro, so that boxes meet and part
        for (int i = 0; i < kBoxes; ++i) {
            // Box 0 never moves and is left alone by turns (asleep, it goes to the fixed set);
            // box 1 always moves, out of its leaf; the others move and stop by turns, a little
            // within their leaves as a rule.
            if (i == 0 && (step / 5) % 2) continue;
            const bool moves = i == 1 || (i > 1 && (step / (i + 1)) % 2 == 0);
            const float pace = i == 1 ? 0.3f : 0.04f;
            const btVector3 by(moves ? pace * way : 0, 0, moves ? -0.01f * i * way : 0);
            auto file = [&](auto& b) {
                btBroadphaseProxy& p = *b.proxies[i];
                const btVector3 low = p.m_aabbMin + by, high = p.m_aabbMax + by;
                b.tree.setAabb(&p, low, high, &b.dispatcher);
            };
            file(bullet);
            file(ours);
        }
        bullet.tree.calculateOverlappingPairs(&bullet.dispatcher);
        ours.tree.calculateOverlappingPairs(&ours.dispatcher);
        ASSERT_EQ(ours.state(), bullet.state()) << "step " << step;
        pairs += bullet.tree.getOverlappingPairCache()->getNumOverlappingPairs();
    }
    EXPECT_GT(pairs, 0);
}
