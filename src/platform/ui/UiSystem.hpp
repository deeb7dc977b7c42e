#pragma once
#include <vector>

#include "platform/core/Ref.hpp"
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
    // A tap at a canvas point: the topmost tap target under it (a button, an image, a raw image
    // that is a raycast target) takes it, for the button on it or its nearest ancestor in the
    // canvas. True if that button was interactable and clicked; an image over a button blocks it.
    bool tap(Vec2 point);
    // A tap at the centre of this object's rectangle, as a finger would make it: whatever is
    // topmost there gets it. False when the object has no rectangle on an enabled canvas.
    bool tapObject(SceneObject& object);
    // Everything drawn this frame: enabled canvases on shown objects by sortOrder, each tree
    // depth-first in child order; elements with a rect whose objects are shown.
    std::vector<UiElement> drawList() const;

private:
    // The button a tap at this point goes to; nullptr when nothing or a plain image takes it.
    Button* buttonAt(Vec2 point) const;
    void press(Vec2 point);
    void release(Vec2 point);

    World& world_;
    Ref<Button> pressed_;  // the button under the finger since its press
};

}  // namespace zb
