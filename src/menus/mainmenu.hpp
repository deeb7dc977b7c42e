/*
 * Declares the menu's scene references, its mail texts and the handlers its buttons call.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoundClip.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"

// The main menu of "MainMenu": the first-run reset, the top banner and the menu's buttons.
class mainmenu : public zb::Behaviour {
public:
    // Valid ratings are 0 to kStarCount - 1.
    static constexpr int kStarCount = 5;

    zb::Ref<zb::SceneObject> exitScreen;
    zb::SoundClip sound_touch;
    // Order matters: entry i is lit for any rating of i or higher.
    std::vector<zb::Ref<zb::Image>> stars;
    // After a valid rating one of this pair is shown and the other hidden.
    zb::Ref<zb::SceneObject> buttonRateUs;
    zb::Ref<zb::SceneObject> buttonWriteUs;
    // The three mail fields hold plain text; SendEmail encodes them, so text encoded beforehand
    // would be encoded twice.
    std::string mailto;
    std::string subject;
    std::string body;

    void onStart() override;
    void onFrame() override;

    void PlayLevel();
    void startGame();
    void Reset();
    void Exiitscreen();
    void Exit();
    void noexit();
    void Rateus();
    void more();
    void fb();
    void twitter();
    void yt();
    void ExitBarOpen();
    void ExitBarClose();
    void StarsSelection(int number);
    void SendEmail();
    void Play_ButtonClickSound();
};
