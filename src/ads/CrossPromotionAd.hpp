#pragma once
#include <optional>
#include <string>

#include "ads/Game.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Texture.hpp"

namespace zb {
class Button;
class RawImage;
}  // namespace zb

// The shape of a promotion tile, which picks the game's picture it shows.
enum class AdType { Banner = 0, Intersitital = 1, Native = 2 };

// A tile promoting another of the studio's games: transparent and inert until its game's
// picture has arrived, then a picture that opens the game's store page when tapped.
class CrossPromotionAd : public zb::Behaviour {
public:
    static constexpr size_t kMaxPictureBytes = 2u << 20;
    static constexpr zb::PictureCaps kPictureCaps{2048, 2048LL * 1024};

    AdType adType = AdType::Banner;
    zb::Ref<zb::RawImage> Icon;
    zb::Ref<zb::Button> button;
    std::optional<Game> currentGame;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void GameLink();
    // The current game's picture address for this tile's shape.
    std::string CurrentGameAdType() const;

private:
    zb::Coroutine LoadTexture();
    void show(std::shared_ptr<zb::Texture> picture);

    int clickListener_ = 0;
};
