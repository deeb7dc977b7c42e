#pragma once
#include <vector>

#include "platform/math/Vec2.hpp"

namespace zb {

class Button;
class Canvas;
class Image;
class Input;
class RawImage;
class SceneObject;
class Text;
class UiRect;
class World;

// One element to draw, in drawing order (later on top): at most one of image, rawImage, text is
// the visual; button may sit beside any of them. alpha is the product of ancestors' PanelOpacity.
struct UiElement {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    const Image* image = nullptr;
    const RawImage* rawImage = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr;
    float alpha = 1;
};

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
    // Everything drawn this frame: enabled canvases on shown objects by sortOrder, each tree
    // depth-first in child order; elements with a rect whose objects are shown.
    std::vector<UiElement> drawList() const;

private:
    World& world_;
};

}  // namespace zb
