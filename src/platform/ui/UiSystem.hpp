#pragma once
#include "platform/math/Vec2.hpp"

namespace zb {

class Input;
class SceneObject;
class World;

// The UI canvases of a world: layout on the reference canvas and tap dispatch.
class UiSystem {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    explicit UiSystem(World& world) : world_(world) {}
    // Turns this frame's pointer presses and releases into button clicks.
    void processPointer(const Input& input);
    // A tap at a canvas point: clicks the topmost interactable button under it. True if one was hit.
    bool tap(Vec2 point);
    // A tap at the centre of this object's rectangle, as a finger would make it: whatever is
    // topmost there gets it. False when the object has no rectangle on an enabled canvas.
    bool tapObject(SceneObject& object);

private:
    World& world_;
};

}  // namespace zb
