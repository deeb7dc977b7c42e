#pragma once
#include <string>

#include "platform/core/Behaviour.hpp"

// The share button: the game's title and an invitation with its store link, handed to the
// platform's plain-text send.
class sharetext : public zb::Behaviour {
public:
    std::string subject;
    std::string body;

    void onCreate() override;
    void shareText();
};
