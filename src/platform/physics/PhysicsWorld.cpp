#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/BoxTree.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/ContactSolver.hpp"
#include "platform/physics/GroundCollision.hpp"
#include "platform/physics/PhysicsEntries.hpp"
#include "platform/physics/ZoneDispatcher.hpp"

namespace zb {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kMaxRayLength = 1e5f;  // an "endless" ray, kept finite for Bullet's sake
constexpr float kSleeperReach = 1;     // metres around a sleeping body where a change wakes it
constexpr float kBoxLead = 0.25f;      // share of a moving box's half size that Bullet's tree adds ahead

// Shown up to the root and not on its way out.
bool takesPart(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (!o->shown() || o->destroyRequested()) return false;
    return true;
}

// The behaviours among an object's components. A component's type alone says whether it is one
// and where in it the behaviour lies, so each type is cast once: zone events ask every step that
// a walker stands in a zone, on both sides.
class BehaviourTypes {
public:
    void gather(const SceneObject& object, std::vector<Behaviour*>& out) {
        for (const auto& c : object.components())
            if (Behaviour* b = asBehaviour(*c)) out.push_back(b);
    }

private:
    struct Type {
        const std::type_info* type;
        bool behaviour;
        std::ptrdiff_t offset;  // from the component to its behaviour
    };
    Behaviour* asBehaviour(Component& c) {
        const std::type_info* type = &typeid(c);
        for (const Type& t : types_)
            if (t.type == type) return t.behaviour ? reinterpret_cast<Behaviour*>(reinterpret_cast<char*>(&c) + t.offset) : nullptr;
        auto* b = dynamic_cast<Behaviour*>(&c);
        types_.push_back({type, b != nullptr, b ? reinterpret_cast<char*>(b) - reinterpret_cast<char*>(&c) : 0});
        return b;
    }
    std::vector<Type> types_;
};

struct Side {
    bool zone;
    PhysicsBody* body;
};

Side sideOf(const btCollisionObject* o) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    if (!p) return {false, nullptr};
    if (p->isBody) return {false, const_cast<PhysicsBody*>(static_cast<const PhysicsBody*>(p))};
    auto* e = static_cast<const ColliderEntry*>(p);
    return {e->zone, e->owner};
}

// A fixed collider or zone: static, with no body to carry it, so asleep for as long as it is in
// Bullet's world (see enterWorld).
bool fixedInWorld(const btCollisionObject& o) {
    auto* p = static_cast<const Proxy*>(o.getUserPointer());
    return p && !p->isBody && !static_cast<const ColliderEntry*>(p)->owner;
}

// Which pairs are worth a narrowphase: zones need a rigid body on one side and never meet each
// other; solid contacts need a dynamic body on one side; a body never meets itself.
bool meet(Side a, Side b) {
    if (a.zone && b.zone) return false;
    if (a.body && a.body == b.body) return false;
    if (a.zone || b.zone) return a.body || b.body;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

// Two colliders touching during a step. For zone pairs `a` is the zone.
struct Touch {
    ColliderEntry* a;
    ColliderEntry* b;
    bool zone;
    std::vector<ContactPoint> contacts;  // normals point from b towards a
    uint64_t lo() const { return std::min(a->serial, b->serial); }
    uint64_t hi() const { return std::max(a->serial, b->serial); }
    bool operator<(const Touch& o) const { return lo() != o.lo() ? lo() < o.lo() : hi() < o.hi(); }
    bool samePair(const Touch& o) const { return lo() == o.lo() && hi() == o.hi(); }
};

enum class EventKind { Enter, Stay, Leave, Begin };

// An event waiting for dispatch; Refs, since handlers may destroy or hide things.
struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vec3 velocityA, velocityB;
};

Vec3 velocityOf(const ColliderEntry& e) { return e.owner ? toVec(e.owner->eventVelocity) : Vec3{}; }

}  // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(World& w) : world(w) {
        dynamics.setGravity({0, kGravity, 0});
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getPairCache()->setOverlapFilterCallback(this);
        // A moving body's box in Bullet's tree reaches a little ahead of it, so that a bus at speed
        // is not taken out and put back every step; pairs are still tried on their true boxes.
        broadphase.m_prediction = kBoxLead;
        GroundCollision::registerWith(dispatcher, groundPairs, swappedGroundPairs);
    }
    ~Impl() override {
        for (auto& e : colliders) leaveWorld(*e);
        for (auto& b : bodies) leaveWorld(*b);
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->getUserPointer() || !o1->getUserPointer())
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        return meet(sideOf(o0), sideOf(o1));
    }

    // --- entering and leaving Bullet's world ---
    void enterWorld(ColliderEntry& e) {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (e.zone) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        // A static one sleeps, so that Bullet skips its bounding box each step (we refresh it when
        // it moves); a zone riding on a body stays awake, as Bullet wants one awake side per pair.
        e.object->forceActivationState(e.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        dynamics.addCollisionObject(e.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        e.inWorld = true;
        if (filedForRays(e)) fixed.changed();
    }
    void leaveWorld(ColliderEntry& e) {
        if (!e.inWorld) return;
        dynamics.removeCollisionObject(e.object.get());
        e.inWorld = false;
        if (filedForRays(e)) fixed.changed();
    }
    // The grid of fixed colliders holds solid ones no body carries: zones and the zones of bodies
    // coming and going leave it as it is.
    static bool filedForRays(const ColliderEntry& e) { return !e.zone && !e.owner; }
    void enterWorld(PhysicsBody& b) {
        dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());  // no jump for kinematics
        b.inWorld = true;
    }
    void leaveWorld(PhysicsBody& b) {
        if (!b.inWorld) return;
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // --- reading the scene before a step ---
    void sync() {
        for (auto& b : bodies) b->active = takesPart(b->rb->object());
        if (indexedRevision != bodiesRevision) {
            indexBodies();
            for (auto& e : colliders) e->raise();  // which body carries each may have changed
        }
        for (ColliderEntry* e : grounds)
            if (!e->hidden && !(e->heightsSeen == shapeKeyOf(e->kind, *e->collider, {}))) e->raise();
        if (!notices.carried.empty()) followBodies();
        if (!notices.raised.empty()) syncRaised();
        for (auto& b : bodies) syncBody(*b);
        if (!disturbed.empty()) wakeDisturbed();
        retired.clear();
        syncedFrame = world.time().frameCount;
        bodyBoxesStale = true;
    }

    // In registration order, as what Bullet makes of its objects depends on the order they came in.
    void syncRaised() {
        syncing.swap(notices.raised);
        std::sort(syncing.begin(), syncing.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
        for (ColliderEntry* e : syncing) resync(*e);
        syncing.clear();
    }

    // Zones whose body moved, unchanged on it, are taken along without reading their transforms
    // (the ones raised since are read in full).
    void followBodies() {
        for (ColliderEntry* e : notices.carried) {
            e->carried = false;
            if (e->raised || !e->owner || !e->inWorld) continue;
            const Transform& t = e->owner->rb->object().transform();
            place(*e, t.position() + t.rotation() * e->ridePosition, t.rotation() * e->rideRotation);
        }
        notices.carried.clear();
    }

    // A body whose parts a collider joined, left or changed gathers them again.
    void resync(ColliderEntry& e) {
        PhysicsBody* was = e.isPart() ? e.owner : nullptr;
        const Part before = e.part;
        syncAndWake(e);
        PhysicsBody* now = e.isPart() ? e.owner : nullptr;
        if (was && (was != now || !(before == e.part))) was->partsChanged = true;
        if (now && now != was) now->partsChanged = true;
    }

    // A body's object never changes, so the index changes only as bodies come and go.
    void indexBodies() {
        bodyIndex.clear();
        for (auto& b : bodies) bodyIndex.emplace_back(&b->rb->object(), b.get());
        // Stable: with two bodies on one object, the first registered wins, as get<RigidBody>().
        std::stable_sort(bodyIndex.begin(), bodyIndex.end(),
                         [](const auto& x, const auto& y) { return std::less<const SceneObject*>()(x.first, y.first); });
        indexedRevision = bodiesRevision;
    }

    // A body at rest sleeps until something it could meet changes: a static collider or zone
    // placed, moved, reshaped or gone where it stands, or a zone of its own; the body's own last
    // move carries its zones, so theirs count only by their place on it.
    void syncAndWake(ColliderEntry& e) {
        const bool wasIn = e.inWorld, wasZone = e.zone;
        const btCollisionShape* shape = e.shape.get();
        const Vec3 position = e.position, ridePosition = e.ridePosition;
        const Quat rotation = e.rotation, rideRotation = e.rideRotation;
        const std::optional<Box> before = boxOf(*e.object);
        syncCollider(e);
        if (!wasIn && !e.inWorld) return;
        bool same = wasIn == e.inWorld && wasZone == e.zone && shape == e.shape.get();
        if (!e.owner) {
            if (same && position == e.position && zb::same(rotation, e.rotation)) return;
            for (const auto& box : {before, boxOf(*e.object)})
                if (box) disturbed.push_back(*box);
        } else if (!same || !(ridePosition == e.ridePosition) || !zb::same(rideRotation, e.rideRotation)) {
            if (!e.owner->body->isActive()) e.owner->body->activate();
        }
    }

    struct Box {
        btVector3 min, max;
        bool meets(const Box& o) const { return TestAabbAgainstAabb2(min, max, o.min, o.max); }
    };
    static std::optional<Box> boxOf(const btCollisionObject& o) {
        const btBroadphaseProxy* p = o.getBroadphaseHandle();
        if (!p) return std::nullopt;
        return Box{p->m_aabbMin, p->m_aabbMax};
    }

    // Sleepers near a changed static collider wake: their boxes, and their zones', widened by a
    // metre, as what a body stands on may lie a little below it (a vehicle's wheel rays).
    void wakeDisturbed() {
        for (auto& b : bodies)
            if (b->inWorld && !b->body->isActive() && disturbs(*b)) b->body->activate();
        disturbed.clear();
    }

    bool disturbs(const PhysicsBody& b) const {
        auto near = [&](const btCollisionObject& o) {
            std::optional<Box> box = boxOf(o);
            if (!box) return false;
            const btVector3 margin(kSleeperReach, kSleeperReach, kSleeperReach);
            Box wide{box->min - margin, box->max + margin};
            return std::any_of(disturbed.begin(), disturbed.end(), [&](const Box& d) { return d.meets(wide); });
        };
        if (near(*b.body)) return true;
        for (const auto& e : colliders)
            if (e->owner == &b && e->zone && e->inWorld && near(*e->object)) return true;
        return false;
    }

    void wakeAll() {
        for (auto& b : bodies)
            if (!b->body->isActive()) b->body->activate();
    }

    void syncCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        SceneObject& obj = c.object();
        const Transform& t = obj.transform();
        t.position();  // a fresh pose, so that the next change raises it again
        e.raised = false;
        if (e.kind == ShapeKind::Terrain) e.heightsSeen = shapeKeyOf(e.kind, c, {});
        e.hidden = !takesPart(obj);
        e.active = e.kind != ShapeKind::None && c.enabled() && !e.hidden;
        if (!e.active) return leaveWorld(e);
        ShapeKey key = shapeKeyOf(e.kind, c, t.worldScale());
        if (!e.shape || !(key == e.key)) {
            leaveWorld(e);
            if (e.shape) retired.push_back(std::move(e.shape));  // a compound may still hold it
            e.shape = makeShape(key, c);
            e.shapeOffset = shapeOffsetOf(key, c);
            e.key = key;
            e.object->setCollisionShape(e.shape.get());
        }
        PhysicsBody* owner = bodyCarrying(obj);
        if (owner && e.kind == ShapeKind::Terrain) return leaveWorld(e);  // ground never moves
        if (owner != e.owner || c.isTrigger() != e.zone) {
            leaveWorld(e);
            e.owner = owner;
            e.zone = c.isTrigger();
        }
        if (owner && !e.zone) {
            leaveWorld(e);
            e.part = partOf(e, *owner);
            return;
        }
        if (owner) {
            Part riding = partOf(e, *owner);
            e.ridePosition = riding.position;
            e.rideRotation = riding.rotation;
        }
        Quat rotation = t.rotation();
        Vec3 position = t.position();
        if (c.center() != Vec3::zero()) position += rotation * c.center().scaled(t.worldScale());
        place(e, position, rotation);
    }

    // Its own Bullet object at this pose, in Bullet's world.
    void place(ColliderEntry& e, Vec3 position, Quat rotation) {
        if (!e.inWorld || !(position == e.position) || !same(rotation, e.rotation)) {
            const Vec3 origin = e.shapeOffset == Vec3::zero() ? position : position + rotation * e.shapeOffset;
            e.object->setWorldTransform(btTransform(bt(rotation), bt(origin)));
            e.position = position;
            e.rotation = rotation;
            // A zone riding on a body is awake, and Bullet boxes awake objects as its step begins;
            // rays pass zones, so nothing looks at its box before then.
            if (e.inWorld && !e.owner) dynamics.updateSingleAabb(e.object.get());
            if (e.inWorld && !e.zone) fixed.moved(e);
        }
        if (!e.inWorld) enterWorld(e);
    }

    // Collider::attachedRigidBody over the registered bodies, without a cast per component.
    PhysicsBody* bodyCarrying(const SceneObject& object) const {
        for (const SceneObject* o = &object; o; o = o->parent()) {
            auto it = std::lower_bound(bodyIndex.begin(), bodyIndex.end(), o, [](const auto& x, const SceneObject* y) {
                return std::less<const SceneObject*>()(x.first, y);
            });
            if (it != bodyIndex.end() && it->first == o) return it->second;
        }
        return nullptr;
    }

    // Walks the local transforms up to the body's object, so that an unmoved part compares equal.
    static Part partOf(ColliderEntry& e, PhysicsBody& b) {
        Vec3 position = e.collider->center();
        Quat rotation;
        const SceneObject* bodyObject = &b.rb->object();
        for (const SceneObject* o = &e.collider->object(); o != bodyObject; o = o->parent()) {
            const Transform& t = o->transform();
            position = t.localPosition() + t.localRotation() * position.scaled(t.localScale());
            rotation = t.localRotation() * rotation;
        }
        return {&e, e.shape.get(), position.scaled(bodyObject->transform().worldScale()), rotation};
    }

    void syncBody(PhysicsBody& b) {
        RigidBody& rb = *b.rb;
        bool rebuild = b.partsChanged && gatherParts(b);
        bool kinematicChanged = rb.isKinematic != b.kinematic;
        if (rebuild || kinematicChanged || !b.active) leaveWorld(b);
        if (rebuild) {
            b.parts.swap(b.nextParts);
            rebuildCompound(b);
        }
        if (kinematicChanged) {
            b.kinematic = rb.isKinematic;
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setCollisionFlags(b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
            // A kinematic body never sleeps: Bullet wakes what it touches only while it is awake.
            b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        if (rebuild || kinematicChanged || rb.mass != b.mass) {
            applyMass(b);
            b.body->activate();
        }
        if (!b.active) return;
        const Transform& t = rb.object().transform();
        bool wake = rebuild || kinematicChanged || !b.inWorld;
        if (b.kinematic) {
            b.body->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())));
        } else if (!b.placed || movedByScene(b, t)) {
            btTransform pose(bt(t.rotation()), bt(t.position()));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.placed = true;
            b.writtenPosition = t.position();
            b.writtenRotation = t.rotation();
            wake = true;
        }
        if (!b.inWorld) enterWorld(b);
        const bool settingsChanged = b.gravity != rb.useGravity || b.freezeRotation != rb.freezeRotation;
        wake |= settingsChanged;
        if (settingsChanged || kinematicChanged || !b.settingsApplied) applySettings(b);
        if (rb.freezeRotation) b.body->setAngularVelocity({0, 0, 0});
        if (wake) b.body->activate();
    }

    // Gravity and turning as the rigid body asks; Bullet keeps them until they change, the world's
    // gravity given again to a dynamic body entering it being the same.
    static void applySettings(PhysicsBody& b) {
        const RigidBody& rb = *b.rb;
        b.gravity = rb.useGravity;
        b.freezeRotation = rb.freezeRotation;
        b.settingsApplied = true;
        b.body->setGravity(rb.useGravity && !b.kinematic ? btVector3(0, kGravity, 0) : btVector3(0, 0, 0));
        int flags = b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        b.body->setFlags(rb.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setAngularFactor(rb.freezeRotation ? 0 : 1);
    }

    // Whether they differ from those in its compound.
    bool gatherParts(PhysicsBody& b) {
        b.partsChanged = false;
        b.nextParts.clear();
        for (auto& e : colliders)
            if (e->owner == &b && e->isPart()) b.nextParts.push_back(e->part);
        return !(b.nextParts == b.parts);
    }

    static bool movedByScene(const PhysicsBody& b, const Transform& t) {
        return Vec3::distance(t.position(), b.writtenPosition) > 1e-4f ||
               std::fabs(t.rotation().dot(b.writtenRotation)) < 1 - 1e-6f;
    }

    // Only while the body is out of Bullet's world.
    void rebuildCompound(PhysicsBody& b) {
        for (auto& e : colliders)
            if (e->partOf == &b) e->partOf = nullptr;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (const Part& p : b.parts) {
            compound->addChildShape(btTransform(bt(p.rotation), bt(p.position)), p.shape);
            p.entry->partOf = &b;
        }
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        b.rayBoxKnown = false;
    }

    void applyMass(PhysicsBody& b) {
        b.mass = b.rb->mass;
        btVector3 inertia(0, 0, 0);
        float mass = b.kinematic ? 0 : std::max(b.mass, 1e-4f);
        if (mass > 0 && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }

    // --- one fixed step ---
    void step(float dt) {
        sync();
        for (auto& b : bodies) {
            if (!b->inWorld || b->kinematic) continue;
            // Engine-style drag, on the body's speed and on this step's pull of gravity alike, so that
            // a drag of 1/step holds a body where it is: a parked bus stays up on its springs.
            const float keep = std::max(0.0f, 1 - b->rb->drag * dt);
            b->body->setLinearVelocity(b->body->getLinearVelocity() * keep);
            if (b->gravity) b->body->setGravity({0, kGravity * keep, 0});
            b->body->setAngularVelocity(b->body->getAngularVelocity() * std::max(0.0f, 1 - b->rb->angularDrag * dt));
            b->eventVelocity = b->body->getLinearVelocity();
        }
        for (auto& b : bodies) zonesFollow(*b);
        // A world with nothing in it is not stepped: Bullet's empty step is most of a bare frame.
        if (dynamics.getNumCollisionObjects() > 0) dynamics.stepSimulation(dt, 0);
        for (auto& b : bodies) {
            if (!b->inWorld) continue;
            if (b->kinematic) {
                b->eventVelocity = b->body->getLinearVelocity();
                continue;
            }
            // Asleep since before this step: Bullet left it where it was written.
            const bool resting = b->resting;
            b->resting = !b->body->isActive();
            if (resting && b->resting) continue;
            Transform& t = b->rb->object().transform();
            const btTransform& pose = b->body->getWorldTransform();
            t.setPose(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
            b->writtenPosition = t.position();
            b->writtenRotation = t.rotation();
        }
        dispatch(diffTouches(collectTouches()));
    }

    // A body's zones sleep and wake with it: asleep, nothing it could meet has changed, so Bullet
    // keeps their overlaps as they were and the zones go on hearing them.
    void zonesFollow(PhysicsBody& b) {
        const bool awake = b.body->isActive();
        if (awake == b.zonesAwake) return;
        b.zonesAwake = awake;
        for (auto& e : colliders)
            if (e->owner == &b && e->zone && e->inWorld) e->object->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }

    // Zone pairs count only real overlap (narrowphase depth), not the bounding boxes that
    // brought them together; solid pairs count once Bullet keeps a contact for them.
    std::vector<Touch> collectTouches() {
        std::vector<Touch> now;
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            bool zone = sideOf(o0).zone || sideOf(o1).zone;
            bool swap = sideOf(o1).zone;  // put the zone first
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (zone && pt.getDistance() > 0) continue;
                ColliderEntry* e0 = entryAt(o0, pt.m_index0);
                ColliderEntry* e1 = entryAt(o1, pt.m_index1);
                if (!e0 || !e1) continue;
                Touch& t = touchFor(now, swap ? e1 : e0, swap ? e0 : e1, zone);
                if (zone) continue;
                Vec3 normal = toVec(pt.m_normalWorldOnB);  // from body 1 towards body 0
                t.contacts.push_back({toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                      t.a == e0 ? normal : -normal});
            }
        }
        std::sort(now.begin(), now.end());
        return now;
    }

    static Touch& touchFor(std::vector<Touch>& touches, ColliderEntry* a, ColliderEntry* b, bool zone) {
        Touch probe{a, b, zone, {}};
        for (Touch& t : touches)
            if (t.samePair(probe)) return t;
        touches.push_back(std::move(probe));
        return touches.back();
    }

    // A pair that drops out because one side stopped taking part (hidden, disabled, destroyed)
    // gets no leave: it did not leave, it went away. Showing it again starts a new enter.
    std::vector<Event> diffTouches(std::vector<Touch> now) {
        std::vector<Event> events;
        auto before = touching.begin();
        for (Touch& t : now) {
            while (before != touching.end() && *before < t) leaveIfStillThere(*before++, events);
            bool known = before != touching.end() && before->samePair(t);
            if (known) ++before;
            if (t.zone) events.push_back({known ? EventKind::Stay : EventKind::Enter, t.a->collider, t.b->collider, {}, {}, {}});
            else if (!known)
                events.push_back({EventKind::Begin, t.a->collider, t.b->collider, t.contacts, velocityOf(*t.a), velocityOf(*t.b)});
        }
        while (before != touching.end()) leaveIfStillThere(*before++, events);
        touching = std::move(now);
        return events;
    }

    static void leaveIfStillThere(const Touch& t, std::vector<Event>& events) {
        if (t.zone && t.a->active && t.b->active) events.push_back({EventKind::Leave, t.a->collider, t.b->collider, {}, {}, {}});
    }

    void dispatch(const std::vector<Event>& events) {
        for (const Event& e : events) {
            deliver(e, e.a, e.b, false);
            deliver(e, e.b, e.a, true);
        }
    }

    // All live behaviours on `self`'s object hear about `other`.
    void deliver(const Event& e, const Ref<Collider>& self, const Ref<Collider>& other, bool flipped) {
        if (!self || !other) return;
        Collision collision;
        if (e.kind == EventKind::Begin) {
            collision.collider = other.get();
            collision.relativeVelocity = flipped ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            collision.contacts = e.contacts;
            if (flipped)
                for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
        }
        // The list is taken as it stands before the first handler runs; one a handler starts
        // (an event within an event) makes its own.
        std::vector<Behaviour*> hearers = std::move(spareHearers);
        hearers.clear();
        behaviourTypes.gather(self->object(), hearers);
        for (Behaviour* b : hearers) {
            if (!self || !other) break;
            if (!b->live()) continue;
            Collider& o = *other;
            switch (e.kind) {
                case EventKind::Enter: world.guarded(*b, "onZoneEnter", [&] { b->onZoneEnter(o); }); break;
                case EventKind::Stay: world.guarded(*b, "onZoneStay", [&] { b->onZoneStay(o); }); break;
                case EventKind::Leave: world.guarded(*b, "onZoneLeave", [&] { b->onZoneLeave(o); }); break;
                case EventKind::Begin: world.guarded(*b, "onCollisionBegin", [&] { b->onCollisionBegin(collision); }); break;
            }
        }
        spareHearers = std::move(hearers);
    }

    // Ray casts between steps see what the scene did since, once a frame.
    void syncForQuery() {
        if (syncedFrame != world.time().frameCount) sync();
        // Bodies move in syncs and steps (a ray during a step sees them after it moved them).
        if (bodyBoxesStale) {
            for (auto& b : bodies) b->rayBoxStale = true;
            bodyBoxesStale = false;
        }
        fixed.update(colliders);
    }

    World& world;
    btDefaultCollisionConfiguration config;
    GroundCollision::CreateFunc groundPairs{config, false}, swappedGroundPairs{config, true};
    ZoneDispatcher dispatcher{&config};
    BoxTree broadphase;
    ContactSolver solver;
    BulletWorld dynamics{&dispatcher, &broadphase, &solver, &config, fixedInWorld};
    Notices notices;
    std::vector<ColliderEntry*> syncing;                    // the raised ones, while a sync reads them
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
    std::vector<ColliderEntry*> grounds;                    // the terrain ones
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    FixedColliderGrid fixed;  // what rays look through, besides the bodies
    std::vector<std::pair<const SceneObject*, PhysicsBody*>> bodyIndex;  // by object
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once compounds let go
    std::vector<Touch> touching;                             // pairs at the last step, sorted
    uint64_t nextSerial = 0;
    uint64_t bodiesRevision = 0;  // counts bodies coming and going
    uint64_t indexedRevision = UINT64_MAX;
    double accumulated = 0;
    uint64_t syncedFrame = UINT64_MAX;
    bool bodyBoxesStale = true;
    std::vector<Box> disturbed;  // static colliders' boxes before and after a change, this sync
    BehaviourTypes behaviourTypes;
    std::vector<Behaviour*> spareHearers;  // a delivery's list, kept for the next one
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::simulate(float gameDeltaTime, float fixedStep) {
    if (!(gameDeltaTime > 0) || !(fixedStep > 0)) return;
    Impl& m = *impl_;
    m.accumulated += gameDeltaTime;
    while (m.accumulated + 1e-7 >= fixedStep) {
        m.accumulated -= fixedStep;
        m.step(fixedStep);
    }
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, uint32_t layerMask,
                                            const RigidBody* ignore) const {
    Vec3 d = direction.normalized();
    if (!(length > 0) || d == Vec3::zero() || !rayFromSomewhere(origin)) return std::nullopt;
    length = std::min(length, kMaxRayLength);
    Impl& m = *impl_;
    m.syncForQuery();
    return castRay(m.fixed, m.bodies, origin, d, length, layerMask, ignore ? ignore->body_ : nullptr);
}

void PhysicsWorld::raycasts(std::span<const Vec3> origins, Vec3 direction, float length, uint32_t layerMask,
                            std::span<std::optional<RayHit>> hits, const RigidBody* ignore) const {
    std::fill(hits.begin(), hits.end(), std::nullopt);
    Vec3 d = direction.normalized();
    if (!(length > 0) || d == Vec3::zero() || std::none_of(origins.begin(), origins.end(), rayFromSomewhere)) return;
    length = std::min(length, kMaxRayLength);
    Impl& m = *impl_;
    m.syncForQuery();
    castRays(m.fixed, m.bodies, origins, d, length, layerMask, ignore ? ignore->body_ : nullptr, hits);
}

void PhysicsWorld::add(Collider& collider) {
    Impl& m = *impl_;
    m.colliders.push_back(std::make_unique<ColliderEntry>(collider, m.nextSerial++, m.notices));
    ColliderEntry& e = *m.colliders.back();
    e.object->setUserPointer(static_cast<Proxy*>(&e));
    if (e.kind == ShapeKind::Terrain) m.grounds.push_back(&e);
}

void PhysicsWorld::remove(Collider& collider) {
    Impl& m = *impl_;
    auto it = std::find_if(m.colliders.begin(), m.colliders.end(), [&](const auto& e) { return e->collider == &collider; });
    if (it == m.colliders.end()) return;  // a subtree may be taken down twice
    ColliderEntry& e = **it;
    if (e.inWorld && !e.owner)
        if (auto box = m.boxOf(*e.object)) m.disturbed.push_back(*box);
    m.leaveWorld(e);
    if (PhysicsBody* b = e.partOf) {
        bool wasIn = b->inWorld;
        m.leaveWorld(*b);
        std::erase_if(b->parts, [&](const Part& p) { return p.entry == &e; });
        m.rebuildCompound(*b);
        m.applyMass(*b);
        if (wasIn) m.enterWorld(*b);
    }
    std::erase_if(m.touching, [&](const Touch& t) { return t.a == &e || t.b == &e; });
    std::erase(m.grounds, &e);
    m.colliders.erase(it);
}

void PhysicsWorld::add(RigidBody& body) {
    ++impl_->bodiesRevision;
    impl_->bodies.push_back(std::make_unique<PhysicsBody>(body));
    body.body_ = impl_->bodies.back().get();
}

void PhysicsWorld::remove(RigidBody& body) {
    Impl& m = *impl_;
    auto it = std::find_if(m.bodies.begin(), m.bodies.end(), [&](const auto& b) { return b->rb == &body; });
    if (it == m.bodies.end()) return;
    ++m.bodiesRevision;
    PhysicsBody& b = **it;
    m.leaveWorld(b);
    m.wakeAll();
    for (auto& e : m.colliders) {
        if (e->partOf == &b) e->partOf = nullptr;
        if (e->owner == &b) {  // it is reconsidered at the next step
            m.leaveWorld(*e);
            e->owner = nullptr;
        }
    }
    body.body_ = nullptr;
    m.bodies.erase(it);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->dynamics; }

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& body) const { return body.body_ ? body.body_->body.get() : nullptr; }

}  // namespace zb
