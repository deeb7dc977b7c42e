/*
 * Flattens the shown canvases into one list ordered from back to front, and sends taps through
 * that same list, so what is drawn on top is also hit first. A press marks the button found at its
 * point and remembers it; the release clicks it only if the same button is found again. tap and
 * tapObject click at once, without the pressed state. The list is rebuilt on each call and holds
 * plain pointers, so it must not outlive the objects in it.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb {

namespace {

// Null both when the component is missing and when it is not live, so one test covers the two.
template <class T>
const T* liveOn(const SceneObject& obj) {
    const T* c = obj.get<T>();
    return c && c->live() ? c : nullptr;
}

// A panel's opacity, pulsing while the object's own animator runs with its "blink" flag up.
float opacityOf(const SceneObject& obj) {
    constexpr double kBlinkPeriod = 0.8;  // seconds of game time
    const PanelOpacity* p = obj.get<PanelOpacity>();
    float alpha = p ? p->alpha : 1.0f;
    const Animator* blink = liveOn<Animator>(obj);
    if (!blink || !blink->getBool("blink")) return alpha;
    // The factor swings between 1 and 0.2: at 0 s it is 0.6 + 0.4 = 1, at 0.4 s it is 0.6 - 0.4 =
    // 0.2, and at 0.8 s it is 1 again. It follows the world's clock, so blinking panels pulse in
    // step.
    double phase = std::cos(2 * std::numbers::pi * obj.world().time().time / kBlinkPeriod);
    return alpha * static_cast<float>(0.6 + 0.4 * phase);
}

// Looks only at the object's own shown flag: collect has already passed its parents, and drawList
// checks the whole chain above a canvas.
bool drawable(const SceneObject& obj) { return obj.alive() && !obj.destroyRequested() && obj.shown(); }

// Depth-first in child order; a nested canvas is drawn as a canvas of its own.
void collect(const Canvas& canvas, SceneObject& obj, float alpha, std::vector<UiElement>& out) {
    // Comes before the rectangle test, so an object without a UiRect still fades its children,
    // which are visited all the same.
    alpha *= opacityOf(obj);
    if (const UiRect* rect = obj.get<UiRect>()) {
        UiElement e;
        e.object = &obj;
        e.canvas = &canvas;
        e.rect = rect;
        e.image = liveOn<Image>(obj);
        e.rawImage = liveOn<RawImage>(obj);
        e.text = liveOn<Text>(obj);
        e.button = liveOn<Button>(obj);
        e.alpha = alpha;
        out.push_back(e);
    }
    for (SceneObject* child : obj.transform().children())
        if (drawable(*child) && !child->get<Canvas>()) collect(canvas, *child, alpha, out);
}

// Text is left out, so a tap on a label falls through to the picture behind it.
bool isTapTarget(const UiElement& e) { return e.button || e.image || (e.rawImage && e.rawImage->takesTaps); }

}  // namespace

std::vector<UiElement> UiSystem::drawList() const {
    std::vector<Canvas*> canvases;
    for (const auto& o : world_.objects())
        if (auto* c = o->get<Canvas>(); c && c->live() && !o->destroyRequested() && o->shownInHierarchy())
            canvases.push_back(c);
    // A stable sort keeps canvases of equal sortOrder in the order of the world's objects.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiElement> out;
    for (const Canvas* c : canvases) {
        float alpha = 1;
        // Starts at the canvas's parent because collect applies the canvas object's own opacity;
        // starting at the canvas would count it twice.
        for (const SceneObject* a = c->object().parent(); a; a = a->parent()) alpha *= opacityOf(*a);
        collect(*c, c->object(), alpha, out);
    }
    return out;
}

Button* UiSystem::buttonAt(Vec2 point) const {
    auto list = drawList();
    // Searched from the end, as later elements lie on top. The first match takes the tap even when
    // it leads to no button.
    auto hit = std::find_if(list.rbegin(), list.rend(),
                            [&](const UiElement& e) { return e.rect->contains(point) && isTapTarget(e); });
    if (hit == list.rend()) return nullptr;
    // The climb ends at the canvas that drew the element, so a button above a nested canvas is not
    // reached. The canvas object itself is still tried, since the test comes before the break.
    const SceneObject* stop = &hit->canvas->object();
    for (SceneObject* o = hit->object; o; o = o->parent()) {
        if (auto* b = o->get<Button>(); b && b->live()) return b;
        if (o == stop) break;
    }
    return nullptr;
}

bool UiSystem::tap(Vec2 point) {
    Button* b = buttonAt(point);
    return b && b->click();
}

bool UiSystem::tapObject(SceneObject& object) {
    for (const UiElement& e : drawList())
        if (e.object == &object) return tap(e.rect->centre());
    return false;
}

void UiSystem::press(Vec2 point) {
    // A button still held from an earlier press is let go first, or it would stay pressed once
    // pressed_ is overwritten.
    if (pressed_) pressed_->setPressed(false);
    Button* b = buttonAt(point);
    pressed_ = b;
    if (b) b->setPressed(true);
}

// A finger tap: the press and the release on the same button.
void UiSystem::release(Vec2 point) {
    // The reference is taken over and cleared before any button is told, so code run by those
    // calls finds no press pending here.
    Ref<Button> pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    // The button is released wherever the finger lifts; the click below needs the finger to lift
    // over it.
    pressed->setPressed(false);
    if (buttonAt(point) == pressed.get()) pressed->click();
}

void UiSystem::processPointer(const Input& input) {
    bool pressedNow = input.pointerPressed(), releasedNow = input.pointerReleased();
    // Both in one frame: still held means the release came first.
    if (releasedNow && pressedNow && input.pointerHeld()) {
        release(input.pointerPressPosition());
        press(input.pointerPressPosition());
        return;
    }
    // For a quick tap within one frame the press must go first: release would otherwise find no
    // pressed button and the tap would be lost.
    if (pressedNow) press(input.pointerPressPosition());
    if (releasedNow) release(input.pointer());
}

}  // namespace zb
