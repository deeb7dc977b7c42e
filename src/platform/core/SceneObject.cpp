/*
 * Ties an object to its components, its children and its world. Attaching wires a component up
 * before the world hears of it, and a change of the shown flag is passed to the world for the
 * whole subtree.
 */
#include "platform/core/SceneObject.hpp"

#include <stdexcept>

#include "platform/core/World.hpp"

namespace zb {

Transform& Component::transform() const { return owner_->transform(); }

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Runs before the members are destroyed, so a Ref to this object or its components already
    // reads as null inside a component's destructor.
    life_->alive = false;
    for (auto& c : components_) c->life_->alive = false;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31: " + std::to_string(layer));
    layer_ = layer;
}

bool SceneObject::shownInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (!o->shown_) return false;
    return true;
}

void SceneObject::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    transform_.moved();
    world_.refreshSubtree(*this);
}

// Each part takes the first child of that name and never backs up to try a second one. An empty
// path or a trailing slash looks for a child with an empty name.
SceneObject* SceneObject::findChild(const std::string& path) const {
    const SceneObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->transform_.children())
            if (c->name() == part) { next = c; break; }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::remove(Component& component) { world_.removeComponent(component); }

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->world_ = &world_;
    Component& added = *component;
    components_.push_back(std::move(component));
    // get<T> may have cached that this type is absent; that answer must go before the world or
    // attached() asks again.
    componentsChanged();
    world_.componentAdded(added);
    added.attached();
}

}  // namespace zb
