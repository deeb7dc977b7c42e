#include "platform/physics/ZoneDispatcher.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <typeinfo>

#include "platform/physics/PhysicsEntries.hpp"

namespace zb {

namespace {

constexpr btScalar kDepth = 1e-3f;  // of the one contact that says a zone pair overlaps

bool isZone(const btCollisionObject& o) {
    auto* p = static_cast<const Proxy*>(o.getUserPointer());
    return p && !p->isBody && static_cast<const ColliderEntry*>(p)->zone;
}

bool isRound(int type) { return type == CAPSULE_SHAPE_PROXYTYPE; }
bool isSimple(int type) { return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || isRound(type); }

// A zone's pair that Bullet would hand to its general convex test.
bool overlapOnly(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
    return (isZone(*a.getCollisionObject()) || isZone(*b.getCollisionObject())) && isSimple(ta) && isSimple(tb) &&
           (isRound(ta) || isRound(tb));
}

// What an overlap test of one of the shapes tried here depends on, to the bit: its kind, size,
// margin and scale, and where it stands.
class Placed {
public:
    Placed(const btConvexShape& shape, const btTransform& at) {
        const auto& s = static_cast<const btConvexInternalShape&>(shape);
        const int type = s.getShapeType();
        const int axis = type == CAPSULE_SHAPE_PROXYTYPE ? static_cast<const btCapsuleShape&>(s).getUpAxis() : -1;
        const btScalar margin = s.getMargin();
        float* out = bits_.data();
        auto put = [&](const void* p, size_t n) {
            std::memcpy(out, p, n);
            out += n / sizeof(float);
        };
        put(&type, sizeof type);
        put(&axis, sizeof axis);
        put(&margin, sizeof margin);
        for (const btVector3* v : {&s.getImplicitShapeDimensions(), &s.getLocalScalingNV(), &at.getOrigin(),
                                   &at.getBasis()[0], &at.getBasis()[1], &at.getBasis()[2]})
            put(v->m_floats, 3 * sizeof(float));
    }
    bool operator==(const Placed& o) const { return std::memcmp(bits_.data(), o.bits_.data(), sizeof bits_) == 0; }

private:
    std::array<float, 21> bits_;
};

// Keeps its own manifold, as Bullet's tests do, with one point in it while the two overlap and
// none otherwise; the point's place means nothing, its depth below zero says "touching". Two
// shapes standing as they stood at the last test overlap as they did (a walker waiting in a zone).
class ZoneOverlap : public btCollisionAlgorithm {
public:
    explicit ZoneOverlap(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
    ~ZoneOverlap() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        if (!overlap(*a, *b)) return;
        const btVector3& onB = b->getWorldTransform().getOrigin();
        btVector3 normal = a->getWorldTransform().getOrigin() - onB;
        normal = normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized();
        out->addContactPoint(normal, onB, -kDepth);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    bool overlap(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
        const auto& sa = *static_cast<const btConvexShape*>(a.getCollisionShape());
        const auto& sb = *static_cast<const btConvexShape*>(b.getCollisionShape());
        Placed pa(sa, a.getWorldTransform()), pb(sb, b.getWorldTransform());
        if (last_ && last_->a == pa && last_->b == pb) return last_->overlap;
        const bool overlap = shapesOverlap(sa, a.getWorldTransform(), sb, b.getWorldTransform());
        if (last_) *last_ = Last{pa, pb, overlap};
        else last_ = std::make_unique<Last>(Last{pa, pb, overlap});  // once: a moving walker misses every step
        return overlap;
    }

    struct Last {
        Placed a, b;
        bool overlap;
    };
    btPersistentManifold* manifold_ = nullptr;
    std::unique_ptr<Last> last_;  // held apart: Bullet's pool has room for its own tests' size only
};

static_assert(sizeof(ZoneOverlap) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

btCollisionAlgorithm* ZoneDispatcher::findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                                    btPersistentManifold* shared, ebtDispatcherQueryType type) {
    if (type != BT_CONTACT_POINT_ALGORITHMS || shared || !overlapOnly(*a, *b))
        return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
    btCollisionAlgorithmConstructionInfo ci(this, 0);
    return new (allocateCollisionAlgorithm(sizeof(ZoneOverlap))) ZoneOverlap(ci);
}

// Bullet's pass, for its hashed pair cache, asks its near callback about each pair in the cache's
// order, none of them let go; another cache, callback or way of dispatching is left to it.
void ZoneDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    if (info.m_deterministicOverlappingPairs || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
        getNearCallback() != defaultNearCallback || typeid(*pairs) != typeid(btHashedOverlappingPairCache))
        return btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    auto& cache = static_cast<btHashedOverlappingPairCache&>(*pairs);
    btBroadphasePairArray& array = cache.btHashedOverlappingPairCache::getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) meet(array[i], info);
}

// Bullet's default near callback, for a discrete step: a pair with an awake side and no objection
// from either gets its test (made once, kept on the pair) on the two as they stand.
void ZoneDispatcher::meet(btBroadphasePair& pair, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->isActive() && !b->isActive()) return;
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return;
    btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&wa, &wb);
    pair.m_algorithm->processCollision(&wa, &wb, info, &result);
}

namespace {

constexpr btScalar kSure = 0.01f;  // how far from touching a capsule and a box are judged alone
constexpr int kNarrowings = 16;    // of the search along the capsule's segment

// A capsule's segment against a box's core, in the box's frame: the square of the distance from
// the segment's point at t to the core is convex in t, so a golden-section search finds it, its
// last interval bounding how far over the true distance it may be.
std::optional<bool> surely(const btCapsuleShape& capsule, const btTransform& ct, const btBoxShape& box,
                           const btTransform& bt) {
    btVector3 tip(0, 0, 0);
    tip[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 from = bt.invXform(ct(tip)), along = bt.invXform(ct(-tip)) - from;
    const btVector3& half = box.getImplicitShapeDimensions();
    auto gap = [&](btScalar t) {
        const btVector3 p = from + along * t;
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i)
            if (const btScalar out = std::fabs(p[i]) - half[i]; out > 0) sum += out * out;
        return sum;
    };
    const btScalar golden = 0.618034f;
    btScalar lo = 0, hi = 1, x1 = hi - golden, x2 = lo + golden, f1 = gap(x1), f2 = gap(x2);
    for (int i = 0; i < kNarrowings; ++i) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - golden * (hi - lo), f1 = gap(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + golden * (hi - lo), f2 = gap(x2);
        }
    }
    const btScalar found = std::sqrt(std::min({f1, f2, gap(0), gap(1)}));
    const btScalar over = along.length() * (hi - lo), reach = capsule.getMargin() + box.getMargin();
    if (!std::isfinite(found) || !std::isfinite(over)) return std::nullopt;
    if (found < reach - kSure) return true;
    if (found - over > reach + kSure) return false;
    return std::nullopt;
}

// A capsule against a box answered without the distance search, either way round, if it is sure.
std::optional<bool> surely(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt) {
    const int ta = a.getShapeType(), tb = b.getShapeType();
    if (ta == CAPSULE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
        return surely(static_cast<const btCapsuleShape&>(a), at, static_cast<const btBoxShape&>(b), bt);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE)
        return surely(static_cast<const btCapsuleShape&>(b), bt, static_cast<const btBoxShape&>(a), at);
    return std::nullopt;
}

}  // namespace

// The distance between the shapes' cores (a capsule's segment, a sphere's centre, a box less its
// margin) against their margins, without the depth search that only an overlap needs; should the
// distance search fail, the full test decides. A capsule clearly in or clearly clear of a box
// (farther than the search's rounding from touching) needs no search at all.
bool shapesOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt) {
    if (const std::optional<bool> sure = surely(a, at, b, bt)) return *sure;
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = bt.getOrigin() - at.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, at, &b, bt, guess, r)) return r.distance <= a.getMargin() + b.getMargin();
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(&a, at, &b, bt, guess, r);
}

}  // namespace zb
