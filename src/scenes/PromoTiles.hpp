#pragma once
// The cross-promotion pieces a scene author places: the run's loader and the tiles.
#include <string>

#include "ads/CrossPromotionAd.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiKit.hpp"

namespace promotiles {

// The loader on the feed address of the "feed-url" setting; a copy that a later scene brings
// removes itself, so every scene with tiles may bring one.
void loader(zb::World& world);
// A tile of that shape, laid out as a plain image that the tile turns into its picture.
zb::SceneObject& tile(zb::SceneObject& parent, const std::string& name, zb::uikit::Rect r, AdType shape);

}  // namespace promotiles
