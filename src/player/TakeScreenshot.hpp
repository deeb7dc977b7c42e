#pragma once
#include "platform/core/Behaviour.hpp"

// F9 saves the screen as the next free "screenshot<N>.png" in the screenshot folder; files
// already there are skipped, never overwritten.
class TakeScreenshot : public zb::Behaviour {
public:
    int screenshotCount = 0;

    void onFrame() override;
};
