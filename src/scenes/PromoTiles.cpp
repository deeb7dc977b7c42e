/*
 * Puts the cross-promotion components on scene objects: one loader, which gets its address from
 * the settings while the scene is built, and image tiles that each carry an ad shape.
 */
#include "scenes/PromoTiles.hpp"

#include "ads/CrossPromo.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace promotiles {

void loader(zb::World& world) {
    world.create("CrossPromo").add<CrossPromo>().url = world.settings().get("feed-url");
}

zb::SceneObject& tile(zb::SceneObject& parent, const std::string& name, zb::uikit::Rect r, AdType shape) {
    zb::SceneObject& o = zb::uikit::image(parent, name, r, zb::uikit::kWhite).object();
    o.add<CrossPromotionAd>().adType = shape;
    return o;
}

}  // namespace promotiles
