#include "platform/packages/Joystick.hpp"

#include <algorithm>

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace zb {

void Joystick::onFrame() {
    // The stick is drawn only while it is on.
    if (Image* picture = object().get<Image>()) picture->setEnabled(activated);
    std::optional<Vec2> stick = activated ? world().input().stick() : std::nullopt;
    if (!stick) {
        axes_ = {};
        if (held_) {
            held_ = false;
            for (auto& l : std::vector(releaseListeners_)) l(stickName);
        }
        return;
    }
    held_ = true;
    axes_ = {std::clamp(stick->x, -1.0f, 1.0f), std::clamp(stick->y, -1.0f, 1.0f)};
    float dt = world().time().deltaTime;
    if (SceneObject* turned = horizontalTarget.get())
        turned->transform().rotate({0, axes_.x * turnSpeed * dt, 0});
    if (SceneObject* moved = verticalTarget.get())
        moved->transform().translate({0, 0, axes_.y * moveSpeed * dt});
    for (auto& l : std::vector(moveListeners_)) l(stickName, axes_);
}

}  // namespace zb
