#pragma once
#include <string>

#include "platform/core/Behaviour.hpp"

// Level progress: on leaving a won level, advances "Quest" and raises "SavedQuest".
class CLProgress : public zb::Behaviour {
public:
    void updateLevel(const std::string& key, int currentLevel);
    void ResetData();
};
