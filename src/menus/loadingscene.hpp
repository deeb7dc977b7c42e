#pragma once
#include <memory>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/ui/Image.hpp"

// The loading scene "Loading": loads the play scene in the background and shows the real
// progress on a fill bar beside a tyre that spins ever faster.
class loadingscene : public zb::Behaviour {
public:
    bool loadScene = false;
    std::string LoadingSceneName = "MainScene";
    zb::Ref<zb::Image> sliderBar;
    zb::Ref<zb::Image> tyreImage;
    int boost = 10;
    std::shared_ptr<zb::SceneLoad> async;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    zb::Coroutine LoadNewScene();
};
