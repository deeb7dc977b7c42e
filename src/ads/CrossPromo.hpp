#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/Game.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

// The cross-promotion loader: one for the whole run, kept across scene loads. It fetches the
// feed of the studio's other games at scene loads until one has been read, and picks a game
// for each tile that asks.
class CrossPromo : public zb::Behaviour {
public:
    static constexpr size_t kMaxFeedBytes = 1u << 20;

    std::string url;
    std::vector<Game> loadedGames;
    static zb::Ref<CrossPromo> ins;
    bool isloaded = false;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // A game to promote, never this app itself; nothing when the feed lists no other game.
    std::optional<Game> LoadGame();
    // Takes the games of a feed text; a text that is not a feed changes nothing.
    void ProcessJson(const std::string& jsonString);

private:
    void sceneLoaded();
    zb::Coroutine getData();

    int sceneListener_ = 0;
    bool fetching_ = false;
};
