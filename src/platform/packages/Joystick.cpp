#include "platform/packages/Joystick.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb {

int Joystick::onMove(MoveListener l) {
    moveListeners_.push_back({++lastNumber_, std::move(l)});
    return lastNumber_;
}

int Joystick::onRelease(ReleaseListener l) {
    releaseListeners_.push_back({++lastNumber_, std::move(l)});
    return lastNumber_;
}

void Joystick::unsubscribe(int listener) {
    std::erase_if(moveListeners_, [listener](const auto& s) { return s.number == listener; });
    std::erase_if(releaseListeners_, [listener](const auto& s) { return s.number == listener; });
}

// Over those subscribed when the event began, each looked up again before its call: a listener
// may subscribe or unsubscribe others (a walker hidden by another's handler). The list is in
// the order of the numbers, and one subscribed during the event has a number above all of them.
template <class Listener, class... Args>
void Joystick::notify(std::vector<Subscribed<Listener>>& list, const Args&... args) {
    if (list.empty()) return;
    const int last = list.back().number;
    for (int called = 0;;) {
        auto it = std::find_if(list.begin(), list.end(), [called](const auto& s) { return s.number > called; });
        if (it == list.end() || it->number > last) return;
        called = it->number;
        Listener listener = it->listener;  // a copy: the call may change the list
        listener(args...);
    }
}

// A component of the stick's own object as its lookup would find it: the first of the kind there.
// One found stays the first while it lives, as components are only added after those there.
template <class T>
T* Joystick::own(Ref<T>& kept) const {
    if (T* found = kept.get()) return found;
    T* found = object().get<T>();
    kept = found;
    return found;
}

// The finger's offset from the stick's centre while a press that began on the stick is held.
std::optional<Vec2> Joystick::fingerAxes() {
    const Input& input = world().input();
    const UiRect* zone = own(zone_);
    if (zone && input.pointerPressed() && zone->contains(input.pointerPressPosition())) dragging_ = true;
    if (!input.pointerHeld() || !zone) dragging_ = false;
    if (!dragging_) return std::nullopt;
    Vec2 offset = (input.pointer() - zone->centre()) * (1 / zoneRadius);
    Vec2 axes{offset.x, -offset.y};  // the canvas grows downwards, the stick's up is forward
    float length = axes.length();
    return length > 1 ? axes * (1 / length) : axes;
}

void Joystick::placeKnob(SceneObject* knob) {
    const UiRect* zone = own(zone_);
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
    // At the chest for walls, at the knees for beds, tables and counters: cast together, as they
    // differ only in where they start.
    const Vec3 feet = t.position();
    const Vec3 from[] = {feet + Vec3::up() * kChestHeight, feet + Vec3::up() * kKneeHeight};
    std::optional<RayHit> hits[std::size(from)];
    world().physics().raycasts(from, direction, std::abs(distance) + kBodyRadius, ~0u, hits, own);
    if (std::ranges::any_of(hits, [](const auto& hit) { return hit.has_value(); })) return;
    t.translate({0, 0, distance});
}

void Joystick::onFrame() {
    // The stick is drawn only while it is on.
    if (Image* picture = own(picture_)) picture->setEnabled(activated);
    SceneObject* knobObject = knob_.in(object());
    if (Image* picture = knobObject ? knobObject->get<Image>() : nullptr) picture->setEnabled(activated);
    std::optional<Vec2> finger = fingerAxes();
    std::optional<Vec2> stick = !activated ? std::nullopt : finger ? finger : world().input().stick();
    if (!stick) {
        axes_ = {};
        placeKnob(knobObject);
        if (held_) {
            held_ = false;
            notify(releaseListeners_, stickName);
        }
        return;
    }
    held_ = true;
    axes_ = {std::clamp(stick->x, -1.0f, 1.0f), std::clamp(stick->y, -1.0f, 1.0f)};
    placeKnob(knobObject);
    float dt = world().time().deltaTime;
    if (SceneObject* turned = horizontalTarget.get())
        turned->transform().rotate({0, axes_.x * turnSpeed * dt, 0});
    if (SceneObject* moved = verticalTarget.get()) walk(*moved, axes_.y * moveSpeed * dt);
    notify(moveListeners_, stickName, axes_);
}

}  // namespace zb
