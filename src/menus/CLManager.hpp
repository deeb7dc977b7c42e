#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"

// The level map: one icon per level under `container`, locked ones refuse, an open one records
// the choice under `levelKey` and loads the loading scene. The skip button's rewarded video
// unlocks one more level.
class CLManager : public zb::Behaviour {
public:
    int level = 1;
    std::string levelKey = "Quest";
    std::vector<std::string> levelIcons;
    zb::Ref<zb::SceneObject> container;
    std::vector<std::string> lockImage;
    zb::Ref<zb::SceneObject> skipbtn;
    // Shown for a moment when a locked level is tapped, or the skip finds no video ready, so
    // the tap is not met with silence.
    zb::Ref<zb::SceneObject> lockedNote, noVideoNote;

    static constexpr int kLastLevelIndex = 11;

    void onStart() override;
    void onFrame() override;
    void setLevel(int selectedLevel);
    void watchVideo();

private:
    void paintIcons(int unlocked);
    zb::Coroutine showNote(zb::Ref<zb::SceneObject> note);
};
