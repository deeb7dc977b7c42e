#pragma once
#include <string>

#include "platform/core/Behaviour.hpp"

// The two outcomes of a rewarded video offered in the play scene, on the level director's object.
class watchvideo : public zb::Behaviour {
public:
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();
    void ShowAd(const std::string& zone);
};
