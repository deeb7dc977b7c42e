#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"

// The privacy-policy gate over the menu scene until the player accepts it once.
class PrivacyPolicy : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> LoadingCanvas;

    void onCreate() override;
    void onFrame() override;
    void AcceptPolicy();
    void Exit();

private:
    void passGate();
};
