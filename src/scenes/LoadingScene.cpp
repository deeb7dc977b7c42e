/*
 * Builds the loading screen from back to front, then gives a loadingscene behaviour the two
 * pictures it moves and the name of the scene to open. The pictures are made first because the
 * behaviour takes references to them.
 */
#include "menus/loadingscene.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiKit.hpp"

namespace {

// "Loading": the play scene loads behind a fill bar and a spinning tyre.
void buildLoading(zb::World& world) {
    world.create("Main Camera").add<zb::Camera>();

    zb::SceneObject& canvas = zb::uikit::canvas(world, "LoadingCanvas");
    zb::uikit::image(canvas, "background", zb::uikit::kFullScreen, {0.09f, 0.11f, 0.16f, 1});
    zb::uikit::text(canvas, "loadingText", {340, 250, 600, 80}, "Loading...", 48, zb::uikit::kWhite);
    zb::uikit::image(canvas, "sliderBack", {240, 560, 800, 36}, {0.25f, 0.27f, 0.32f, 1});
    zb::Image& bar = zb::uikit::image(canvas, "sliderBar", {240, 560, 800, 36}, {0.98f, 0.76f, 0.12f, 1});
    bar.fillMethod = zb::Image::FillMethod::Horizontal;
    // The yellow bar lies exactly over the grey one and starts empty, so progress shows as its
    // filled part: 0.5 covers 400 of the 800 units.
    bar.setFillAmount(0);
    zb::Image& tyre = zb::uikit::image(canvas, "tyreImage", {1070, 518, 120, 120}, zb::uikit::kWhite, "tyre");

    auto& loader = world.create("loadingscene").add<loadingscene>();
    loader.LoadingSceneName = "MainScene";
    loader.sliderBar = bar;
    loader.tyreImage = tyre;
}

const zb::Scenes::Registrar kLoading{"Loading", buildLoading};

}  // namespace
