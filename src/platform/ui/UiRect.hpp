#pragma once
#include "platform/core/Component.hpp"
#include "platform/math/Vec2.hpp"

namespace zb {

// Where a UI element sits on the 1280 × 720 reference canvas: top-left corner and size, in
// reference units, origin top left. The front-end scales the whole canvas to the window.
class UiRect : public Component {
public:
    UiRect() = default;
    UiRect(float x, float y, float w, float h) : position{x, y}, size{w, h} {}
    Vec2 position{};
    Vec2 size{100, 100};
    bool contains(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x && p.y <= position.y + size.y;
    }
    Vec2 centre() const { return {position.x + size.x / 2, position.y + size.y / 2}; }
};

}  // namespace zb
