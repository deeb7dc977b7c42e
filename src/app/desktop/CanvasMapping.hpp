#pragma once
#include <algorithm>

#include "platform/math/Vec2.hpp"
#include "platform/ui/UiSystem.hpp"

namespace zb::desktop {

// The reference canvas scaled uniformly into a window and centred (letterboxed). Drawing and
// pointer mapping both go through this, so a tap lands on what is drawn under it.
struct CanvasMapping {
    float scale = 1, offsetX = 0, offsetY = 0;  // in the units of the size given

    static CanvasMapping fit(float width, float height) {
        CanvasMapping m;
        m.scale = std::min(width / UiSystem::kReferenceWidth, height / UiSystem::kReferenceHeight);
        m.offsetX = (width - UiSystem::kReferenceWidth * m.scale) / 2;
        m.offsetY = (height - UiSystem::kReferenceHeight * m.scale) / 2;
        return m;
    }
    Vec2 toCanvas(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
    Vec2 toWindow(Vec2 canvas) const { return {canvas.x * scale + offsetX, canvas.y * scale + offsetY}; }
};

}  // namespace zb::desktop
