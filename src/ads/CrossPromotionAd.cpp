/*
 * Turns a scene object into an advertising tile for one of the games CrossPromo has loaded.
 * Creation leaves the tile transparent and deaf to taps; start picks a game and fetches its
 * picture, and show makes the tile visible and tappable once that picture arrives. A failed
 * download leaves it hidden. A tap runs GameLink, which opens the chosen game's store link with a
 * referrer added.
 */
#include "ads/CrossPromotionAd.hpp"

#include <algorithm>

#include "ads/CrossPromo.hpp"
#include "ads/StoreLink.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiRect.hpp"

namespace {
const zb::Operations::Register<CrossPromotionAd> kOps{"CrossPromotionAd", {{"GameLink", &CrossPromotionAd::GameLink}}};

constexpr const char* kReferrer = "referrer=utm_source=Zembrook";

// Reuses a component the scene already placed, so nothing is added twice.
template <class T>
T& ensure(zb::SceneObject& o) {
    T* c = o.get<T>();
    return c ? *c : o.add<T>();
}
}  // namespace

void CrossPromotionAd::onCreate() {
    zb::SceneObject& tile = object();
    if (zb::Image* plain = tile.get<zb::Image>()) tile.remove(*plain);
    Icon = ensure<zb::RawImage>(tile);
    button = ensure<zb::Button>(tile);
    Icon->color.a = 0;
    Icon->takesTaps = false;
    button->interactable = false;
}

void CrossPromotionAd::onEnable() {
    zb::Ref<CrossPromotionAd> self(this);
    clickListener_ = button->addListener([self] {
        if (CrossPromotionAd* tile = self.get()) tile->GameLink();
    });
}

void CrossPromotionAd::onDisable() {
    // The button may already be gone when the tile is disabled.
    if (button) button->removeListener(clickListener_);
}

// A tile decides once: tiles of a scene that started before the feed arrived stay transparent.
void CrossPromotionAd::onStart() {
    CrossPromo* loader = CrossPromo::ins.get();
    if (!loader || !loader->isloaded) return;
    currentGame = loader->LoadGame();
    // LoadGame can come back empty even with a loaded feed, when it lists no game but this one.
    if (currentGame) startSequence(LoadTexture());
}

zb::Coroutine CrossPromotionAd::LoadTexture() {
    auto request = world().web().getPicture(CurrentGameAdType(), kMaxPictureBytes, kPictureCaps);
    co_await zb::untilDone(request);
    if (!request->error().empty() || !request->picture()) {
        world().log().write(request->error().empty() ? std::string("the picture did not arrive") : request->error());
        co_return;
    }
    show(request->picture());
}

// The picture at its own pixel size about the tile's centre, but never past the tile the scene
// gave it, so that a large picture cannot cover the game's own buttons.
void CrossPromotionAd::show(std::shared_ptr<zb::Texture> picture) {
    if (zb::UiRect* rect = object().get<zb::UiRect>()) {
        // The centre must be read before the size changes, since the new position is worked out
        // from it.
        const zb::Vec2 centre = rect->centre();
        // The cap of 1 means pictures shrink but never grow. A 600 by 300 picture in a 300 by 300
        // tile gives min(1, 0.5, 1) = 0.5 and is shown at 300 by 150.
        const float scale = std::min({1.0f, rect->size.x / picture->width, rect->size.y / picture->height});
        rect->size = {picture->width * scale, picture->height * scale};
        rect->position = {centre.x - rect->size.x / 2, centre.y - rect->size.y / 2};
    }
    Icon->texture = std::move(picture);
    Icon->takesTaps = true;
    Icon->color.a = 1;
    button->interactable = true;
}

void CrossPromotionAd::GameLink() {
    if (!currentGame) return;
    // The link comes from the feed, so it is checked at the tap, before anything is opened; a
    // refusal is logged and the tap does nothing more.
    if (auto why = StoreLink::refusal(currentGame->GameLink)) {
        world().log().write("Promoted game link refused: " + *why);
        return;
    }
    world().system().openUrl(StoreLink::withParameter(currentGame->GameLink, kReferrer));
}

// Gives the picture address that matches the tile's format, or an empty string when no game is
// chosen.
std::string CrossPromotionAd::CurrentGameAdType() const {
    if (!currentGame) return {};
    switch (adType) {
        case AdType::Banner: return currentGame->Banner;
        case AdType::Intersitital: return currentGame->Interstitial;
        case AdType::Native: return currentGame->Native;
    }
    return {};
}
