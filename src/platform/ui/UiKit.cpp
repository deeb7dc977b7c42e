#include "platform/ui/UiKit.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb::uikit {

zb::SceneObject& canvas(zb::World& world, const std::string& name, int sortOrder) {
    zb::SceneObject& c = world.create(name);
    c.add<zb::Canvas>().sortOrder = sortOrder;
    c.add<zb::UiRect>(kFullScreen.x, kFullScreen.y, kFullScreen.w, kFullScreen.h);
    return c;
}

zb::SceneObject& element(zb::SceneObject& parent, const std::string& name, Rect r) {
    zb::SceneObject& o = parent.world().create(name, &parent);
    o.add<zb::UiRect>(r.x, r.y, r.w, r.h);
    return o;
}

zb::Image& image(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                 const std::string& sprite) {
    auto& img = element(parent, name, r).add<zb::Image>();
    img.color = colour;
    img.sprite = sprite;
    return img;
}

zb::Text& text(zb::SceneObject& parent, const std::string& name, Rect r, const std::string& line, float size,
               zb::Colour colour) {
    auto& t = element(parent, name, r).add<zb::Text>();
    t.text = line;
    t.fontSize = size;
    t.color = colour;
    return t;
}

}  // namespace zb::uikit
