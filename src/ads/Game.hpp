#pragma once
#include <string>

#include "platform/services/Json.hpp"

// One promoted game of the cross-promotion feed.
class Game {
public:
    std::string GameId;
    std::string GameLink;
    std::string Interstitial;
    std::string Banner;
    std::string Native;

    bool operator==(const Game&) const = default;
};

ZB_JSON_FIELDS(Game, GameId, GameLink, Interstitial, Banner, Native)
