#pragma once
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Transform.hpp"

namespace zb {

class World;

// A thing in a scene: name, tag, layer, shown flag, transform and components.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);

    // Its own flag, and whether it and every ancestor are shown.
    bool shown() const { return shown_; }
    bool shownInHierarchy() const;
    void setShown(bool shown);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* child(int index) const { return transform_.child(index); }
    SceneObject* parent() const { return transform_.parent(); }
    // A descendant by a '/' path of child names.
    SceneObject* findChild(const std::string& path) const;

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* get() const {
        for (const Found& f : found_)
            if (f.type == &typeid(T)) return static_cast<T*>(f.component);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        found_[nextFound_] = {&typeid(T), found};
        nextFound_ = (nextFound_ + 1) % found_.size();
        return found;
    }
    template <class T>
    T* getInChildren(bool includeHidden = false) const;
    // Takes a component off at once (its moments end as if its object were destroyed); its
    // memory goes at the end of the frame.
    void remove(Component& component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    World& world() const { return world_; }
    const LifeToken& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }
    bool destroyRequested() const { return destroyRequested_; }
    bool keptAcrossLoads() const { return keptAcrossLoads_; }

private:
    friend class World;
    void attach(std::unique_ptr<Component> component);

    World& world_;
    std::string name_;
    std::string tag_;  // empty: no tag
    int layer_ = 0;
    bool shown_ = true;
    bool destroyRequested_ = false;
    bool keptAcrossLoads_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // The latest answers of get<T>, as game code asks the same few several times a frame; they
    // hold until a component comes or goes.
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;  // already cast to that type, or none
    };
    mutable std::array<Found, 2> found_{};
    mutable size_t nextFound_ = 0;
    void componentsChanged() { found_ = {}; }
    LifeToken life_ = std::make_shared<Liveness>();
};

template <class T>
T* SceneObject::getInChildren(bool includeHidden) const {
    if (!includeHidden && !shownInHierarchy()) return nullptr;
    if (T* own = get<T>()) return own;
    for (SceneObject* c : transform_.children())
        if (T* found = c->getInChildren<T>(includeHidden)) return found;
    return nullptr;
}

}  // namespace zb
