#pragma once
#include "platform/core/Behaviour.hpp"

// Fills the image on its object from empty to full over `timefor` seconds of game time, each
// time the object is shown.
class ImageFiller : public zb::Behaviour {
public:
    float timefor = 1;
    bool startfilling = false;

    void onEnable() override;
    void onFrame() override;
};
