#include "platform/ui/Button.hpp"

#include "platform/core/World.hpp"

namespace zb {

bool Button::click() {
    if (!interactable || !live()) return false;
    // A copy: a listener may clear the listeners or destroy this button's object.
    auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) world().guarded(*this, "click", listener);
    return true;
}

}  // namespace zb
