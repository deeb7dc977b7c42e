#pragma once
// Small builders for UI elements on the 1280 × 720 reference canvas, shared by the scenes and
// the packages that build their own panels.
#include <functional>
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
// The menus' shared colours: ink for text on light cards, and the buttons' meanings.
constexpr zb::Colour kInk{0.12f, 0.13f, 0.18f, 1};
constexpr zb::Colour kCard{0.98f, 0.95f, 0.86f, 1};
constexpr zb::Colour kDimmer{0, 0, 0, 0.6f};
constexpr zb::Colour kGo{0.2f, 0.62f, 0.27f, 1};       // play, confirm
constexpr zb::Colour kStop{0.74f, 0.24f, 0.2f, 1};     // back, decline
constexpr zb::Colour kCalm{0.17f, 0.4f, 0.74f, 1};     // browse, neutral
constexpr zb::Colour kReward{0.96f, 0.66f, 0.1f, 1};   // coins, videos

// A canvas root object covering the whole reference canvas.
zb::SceneObject& canvas(zb::World& world, const std::string& name, int sortOrder = 0);
// A child object with a rectangle.
zb::SceneObject& element(zb::SceneObject& parent, const std::string& name, Rect r);
zb::Image& image(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                 const std::string& sprite = "");
zb::Text& text(zb::SceneObject& parent, const std::string& name, Rect r, const std::string& line, float size = 30,
               zb::Colour colour = {0.1f, 0.1f, 0.1f, 1});
// A rounded tappable picture with its label on top (a label takes no taps).
zb::SceneObject& button(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                        const std::string& label, std::function<void()> onClick = {});
// The same with a picture at its left, the label beside it.
zb::SceneObject& iconButton(zb::SceneObject& parent, const std::string& name, Rect r, zb::Colour colour,
                            const std::string& label, const std::string& picture, std::function<void()> onClick = {});
// A hidden full-screen dimmer with a light card in the middle and a title at its top: a dialog.
zb::SceneObject& dialog(zb::SceneObject& parent, const std::string& name, Rect card, const std::string& title);

}  // namespace zb::uikit
