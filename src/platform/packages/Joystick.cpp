#include "platform/packages/Joystick.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb {

// The finger's offset from the stick's centre while a press that began on the stick is held.
std::optional<Vec2> Joystick::fingerAxes() {
    const Input& input = world().input();
    const UiRect* zone = object().get<UiRect>();
    if (zone && input.pointerPressed() && zone->contains(input.pointerPressPosition())) dragging_ = true;
    if (!input.pointerHeld() || !zone) dragging_ = false;
    if (!dragging_) return std::nullopt;
    Vec2 offset = (input.pointer() - zone->centre()) * (1 / zoneRadius);
    Vec2 axes{offset.x, -offset.y};  // the canvas grows downwards, the stick's up is forward
    float length = axes.length();
    return length > 1 ? axes * (1 / length) : axes;
}

void Joystick::placeKnob() {
    const UiRect* zone = object().get<UiRect>();
    SceneObject* knob = object().findChild("knob");
    UiRect* rect = knob ? knob->get<UiRect>() : nullptr;
    if (!zone || !rect) return;
    Vec2 centre = zone->centre() + Vec2{axes_.x, -axes_.y} * zoneRadius;
    rect->position = centre - rect->size * 0.5f;
}

// Moves the figure along its facing unless something solid stands in the way: the figure is
// moved, not pushed by physics, so it would otherwise walk through walls.
void Joystick::walk(SceneObject& figure, float distance) {
    if (distance == 0) return;
    Transform& t = figure.transform();
    Vec3 direction = t.forward() * (distance > 0 ? 1.0f : -1.0f);
    const RigidBody* own = figure.get<RigidBody>();
    // At the chest for walls, at the knees for beds, tables and counters.
    for (float height : {kChestHeight, kKneeHeight})
        if (world().physics().raycast(t.position() + Vec3::up() * height, direction, std::abs(distance) + kBodyRadius,
                                      ~0u, own))
            return;
    t.translate({0, 0, distance});
}

void Joystick::onFrame() {
    // The stick is drawn only while it is on.
    if (Image* picture = object().get<Image>()) picture->setEnabled(activated);
    if (SceneObject* knob = object().findChild("knob"))
        if (Image* picture = knob->get<Image>()) picture->setEnabled(activated);
    std::optional<Vec2> finger = fingerAxes();
    std::optional<Vec2> stick = !activated ? std::nullopt : finger ? finger : world().input().stick();
    if (!stick) {
        axes_ = {};
        placeKnob();
        if (held_) {
            held_ = false;
            for (auto& l : std::vector(releaseListeners_)) l(stickName);
        }
        return;
    }
    held_ = true;
    axes_ = {std::clamp(stick->x, -1.0f, 1.0f), std::clamp(stick->y, -1.0f, 1.0f)};
    placeKnob();
    float dt = world().time().deltaTime;
    if (SceneObject* turned = horizontalTarget.get())
        turned->transform().rotate({0, axes_.x * turnSpeed * dt, 0});
    if (SceneObject* moved = verticalTarget.get()) walk(*moved, axes_.y * moveSpeed * dt);
    for (auto& l : std::vector(moveListeners_)) l(stickName, axes_);
}

}  // namespace zb
