#pragma once
#include <memory>

#include "platform/core/ComponentPool.hpp"
#include "platform/core/Ref.hpp"

namespace zb {

class SceneObject;
class Transform;
class World;

// Something an object carries: data for the renderer or physics, or a behaviour.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    static void* operator new(size_t size) { return ComponentPool::allocate(size); }
    static void operator delete(void* slot, size_t size) { ComponentPool::release(slot, size); }

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    World& world() const { return *world_; }
    const LifeToken& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }

    // Called by the world when the component joins it and when it leaves (its object destroyed),
    // for services that keep their own index of components (physics, UI).
    virtual void attached() {}
    virtual void detached() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    World* world_ = nullptr;  // the owner's, kept here for the per-frame routines
    LifeToken life_ = std::make_shared<Liveness>();
};

}  // namespace zb
