#include "menus/loadingscene.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

struct Box {
    float x, y, w, h;
};

zb::SceneObject& uiElement(zb::World& world, const char* name, zb::SceneObject& parent, Box rect) {
    zb::SceneObject& o = world.create(name, &parent);
    o.add<zb::UiRect>(rect.x, rect.y, rect.w, rect.h);
    return o;
}

zb::Image& image(zb::World& world, const char* name, zb::SceneObject& parent, Box rect, zb::Colour colour) {
    zb::Image& img = uiElement(world, name, parent, rect).add<zb::Image>();
    img.color = colour;
    return img;
}

// "Loading": the play scene loads behind a fill bar and a spinning tyre.
void buildLoading(zb::World& world) {
    world.create("Main Camera").add<zb::Camera>();

    zb::SceneObject& canvas = world.create("LoadingCanvas");
    canvas.add<zb::Canvas>();
    canvas.add<zb::UiRect>(0, 0, zb::UiSystem::kReferenceWidth, zb::UiSystem::kReferenceHeight);
    image(world, "background", canvas, {0, 0, 1280, 720}, {0.09f, 0.11f, 0.16f, 1});
    zb::Text& title = uiElement(world, "loadingText", canvas, {340, 250, 600, 80}).add<zb::Text>();
    title.text = "Loading...";
    title.fontSize = 48;
    title.color = {1, 1, 1, 1};
    image(world, "sliderBack", canvas, {240, 560, 800, 36}, {0.25f, 0.27f, 0.32f, 1});
    zb::Image& bar = image(world, "sliderBar", canvas, {240, 560, 800, 36}, {0.98f, 0.76f, 0.12f, 1});
    bar.fillMethod = zb::Image::FillMethod::Horizontal;
    bar.setFillAmount(0);
    zb::Image& tyre = image(world, "tyreImage", canvas, {1070, 518, 120, 120}, {1, 1, 1, 1});
    tyre.sprite = "tyre";

    auto& loader = world.create("loadingscene").add<loadingscene>();
    loader.LoadingSceneName = "MainScene";
    loader.sliderBar = bar;
    loader.tyreImage = tyre;
}

const zb::Scenes::Registrar kLoading{"Loading", buildLoading};

}  // namespace
