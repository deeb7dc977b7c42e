#pragma once
// Small builders for UI elements on the 1280 × 720 reference canvas, shared by the scenes and
// the packages that build their own panels.
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Shape.hpp"

namespace zb {
class Image;
class Text;
}  // namespace zb

namespace zb::uikit {

struct Rect {
    float x, y, w, h;
};
constexpr Rect kFullScreen{0, 0, 1280, 720};
constexpr zb::Colour kWhite{1, 1, 1, 1};

// A canvas root object covering the whole reference canvas.
zb::SceneObject& canvas(zb::World& world, const std::string& name, int sortOrder = 0);
// A child object with a rectangle.
zb::SceneObject& element(zb::SceneObject& parent, const std::string& name, Rect r);
zb::Image& image(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                 const std::string& sprite = "");
zb::Text& text(zb::SceneObject& parent, const std::string& name, Rect r, const std::string& line, float size = 30,
               zb::Colour colour = {0.1f, 0.1f, 0.1f, 1});

}  // namespace zb::uikit
