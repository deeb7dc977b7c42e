#pragma once
#include <string>
#include <utility>

#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"

namespace zb {

// A child found by name and kept by reference, for code that needs it every frame: its parent's
// children are searched again only once the one kept is gone or no longer that parent's child.
class KeptChild {
public:
    explicit KeptChild(std::string name) : name_(std::move(name)) {}

    SceneObject* in(const SceneObject& parent) {
        SceneObject* kept = kept_.get();
        if (kept && kept->parent() == &parent) return kept;
        kept = parent.findChild(name_);
        kept_ = kept;
        return kept;
    }

private:
    std::string name_;
    Ref<SceneObject> kept_;
};

}  // namespace zb
