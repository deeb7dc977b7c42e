/*
 * Builds UI objects by stacking small steps: element makes a child with a rectangle, image and
 * text put a visual on it, and button, iconButton and dialog combine those. Rectangles are in
 * canvas coordinates, not relative to the parent, so a child is given its full position and does
 * not follow when its parent's rectangle is changed.
 */
#include "platform/ui/UiKit.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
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

zb::SceneObject& button(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                        const std::string& label, std::function<void()> onClick) {
    zb::SceneObject& b = image(parent, name, r, colour, "button").object();
    auto& tap = b.add<zb::Button>();
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) tap.addListener(std::move(onClick));
    // The label is a child with the button's own rectangle. A height of 61 gets size 32, while 60
    // still gets 26.
    text(b, "label", r, label, r.h > 60 ? 32 : 26, kWhite);
    return b;
}

zb::SceneObject& iconButton(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                            const std::string& label, const std::string& picture, std::function<void()> onClick) {
    zb::SceneObject& b = button(parent, name, r, colour, label, std::move(onClick));
    // For a height of 100 the side is 72 and the margin 14: the label starts 86 further right and
    // is 86 narrower, so its right edge stays, and the icon sits 21 in from the left.
    const float side = r.h * 0.72f, margin = (r.h - side) / 2;
    // Relies on the child name "label" given in button; the two must change together.
    zb::UiRect* words = b.findChild("label")->get<zb::UiRect>();
    words->position.x += side + margin;
    words->size.x -= side + margin;
    image(b, "icon", {r.x + margin * 1.5f, r.y + margin, side, side}, kWhite, picture);
    return b;
}

zb::SceneObject& dialog(zb::SceneObject& parent, const std::string& name, Rect card, const std::string& title) {
    // The dimmer is an image over the whole canvas, so taps that miss the dialog's own buttons
    // stop at it or at the card instead of reaching what is drawn underneath.
    zb::SceneObject& d = image(parent, name, kFullScreen, kDimmer).object();
    image(d, "card", card, kCard, "panel");
    text(d, "title", {card.x + 20, card.y + 16, card.w - 40, 60}, title, 40, kInk);
    // Starts hidden; the caller shows it when needed.
    d.setShown(false);
    return d;
}

}  // namespace zb::uikit
