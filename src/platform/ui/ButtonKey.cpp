#include "platform/ui/ButtonKey.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace zb {

void ButtonKey::onFrame() {
    Button* button = object().get<Button>();
    if (!button) return;
    const Input& input = world().input();
    if (input.pressed(key) && !holding_) {
        button->setPressed(true);
        holding_ = button->pressed();
    } else if (holding_ && !input.held(key)) {
        holding_ = false;
        button->setPressed(false);
        button->click();
    }
}

// A button hidden under the held key is let go, as one hidden under a finger is when it lifts.
void ButtonKey::onDisable() {
    if (!holding_) return;
    holding_ = false;
    if (Button* button = object().get<Button>()) button->setPressed(false);
}

}  // namespace zb
