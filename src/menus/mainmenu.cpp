/*
 * Carries out the main menu's buttons, the quit question and the first-run defaults. onStart
 * prepares the scene and calls Reset when the store has no quest entry. After that, control comes
 * from the registered operations and from onFrame, which sends the back key to Exiitscreen or
 * noexit depending on whether the quit screen is shown. Progress and rating go to the preferences,
 * while store pages and mail go out through openUrl.
 */
#include "menus/mainmenu.hpp"

#include "ads/Allads.hpp"
#include "ads/ids.hpp"
#include "levels/GameManager.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Links.hpp"

namespace {
// StarsSelection is the one operation here that takes an argument, the index of the tapped star.
const zb::Operations::Register<mainmenu> kOps{"mainmenu",
                                              {{"PlayLevel", &mainmenu::PlayLevel},
                                               {"startGame", &mainmenu::startGame},
                                               {"Reset", &mainmenu::Reset},
                                               {"Exiitscreen", &mainmenu::Exiitscreen},
                                               {"Exit", &mainmenu::Exit},
                                               {"noexit", &mainmenu::noexit},
                                               {"Rateus", &mainmenu::Rateus},
                                               {"more", &mainmenu::more},
                                               {"fb", &mainmenu::fb},
                                               {"twitter", &mainmenu::twitter},
                                               {"yt", &mainmenu::yt},
                                               {"ExitBarOpen", &mainmenu::ExitBarOpen},
                                               {"ExitBarClose", &mainmenu::ExitBarClose},
                                               {"StarsSelection", &mainmenu::StarsSelection},
                                               {"SendEmail", &mainmenu::SendEmail}}};

constexpr const char* kLevelMapScene = "CrazylevelScene";
constexpr const char* kGarageScene = "inappurchase";
constexpr const char* kStorePage = "market://details?id=";
constexpr float kClickVolume = 0.7f;
constexpr int kGoodRating = 2;  // stars above this index ask for a store rating

void show(const zb::Ref<zb::SceneObject>& o, bool shown) {
    if (zb::SceneObject* obj = o.get()) obj->setShown(shown);
}
}  // namespace

void mainmenu::onStart() {
    world().setTimeScale(1);
    show(exitScreen, false);
    // A missing quest entry marks a first run. Reset writes that entry, so later starts keep the
    // player's progress.
    if (!world().prefs().hasKey(SavedKeys::SavedQuest)) Reset();
    // The banner is asked for only if an ads object exists; the menu works without one.
    if (Allads* ads = Allads::instance.get()) ads->AdmobBannershow();
}

// The back key asks before quitting, and a second press takes the question back.
void mainmenu::onFrame() {
    zb::SceneObject* screen = exitScreen.get();
    if (!screen || !world().input().pressed(zb::Key::Escape)) return;
    // Tests the screen's own state first. The question is opened only while its parent is visible,
    // since otherwise it would count as shown without being seen, and the next press would merely
    // close it.
    if (screen->shown()) noexit();
    else if (screen->parent() && screen->parent()->shownInHierarchy()) Exiitscreen();
}

void mainmenu::PlayLevel() {
    Play_ButtonClickSound();
    world().analytics().send("Game Play");
    world().scenes().load(kLevelMapScene);
}

void mainmenu::startGame() { world().scenes().load(kGarageScene); }

// Clears progress, coins and both vehicle flags, but leaves the star rating. It serves the button
// and the first run alike, so the click is requested in both cases.
void mainmenu::Reset() {
    Play_ButtonClickSound();
    // The counter starts over at 1, not at 0.
    GameManager::failCounter = 1;
    zb::Preferences& prefs = world().prefs();
    prefs.setInt(SavedKeys::LevelKey, 0);
    // Storing 0 still creates the key, which is what the hasKey test in onStart looks for.
    prefs.setInt(SavedKeys::SavedQuest, 0);
    prefs.setInt(SavedKeys::TotalScore, 0);
    prefs.setInt(SavedKeys::Car1, 0);
    prefs.setInt(SavedKeys::Car2, 0);
    // Removed rather than set to 0, so a hasKey test on it fails afterwards.
    prefs.deleteKey(SavedKeys::FreeModeLock);
}

void mainmenu::Exiitscreen() {
    Play_ButtonClickSound();
    // Shown before the ad is requested, so the question is up whether or not there is an ads
    // object.
    show(exitScreen, true);
    if (Allads* ads = Allads::instance.get()) ads->VideoNetworkIntAd();
}

void mainmenu::Exit() {
    Play_ButtonClickSound();
    // Sent before quitting, as the program may not get another chance.
    world().analytics().send("Game Exit");
    world().system().quit();
}

// Declining to quit closes the question.
void mainmenu::noexit() {
    Play_ButtonClickSound();
    show(exitScreen, false);
}

void mainmenu::Rateus() {
    Play_ButtonClickSound();
    world().system().openUrl(kStorePage + ids::PACKAGE_NAME);
}

// The studio's search holds a space, which a link may not carry as it is.
void mainmenu::more() {
    Play_ButtonClickSound();
    world().system().openUrl(zb::links::escape(ids::MORE_APPS_URL));
}

void mainmenu::fb() { Play_ButtonClickSound(); }
void mainmenu::twitter() { Play_ButtonClickSound(); }
void mainmenu::yt() {}
void mainmenu::ExitBarOpen() {}
void mainmenu::ExitBarClose() {}

void mainmenu::StarsSelection(int number) {
    // Indexes run from 0 to 4. Anything else is logged and leaves both the stored rating and the
    // stars as they were.
    if (number < 0 || number >= kStarCount) {
        world().log().write("No rating star " + std::to_string(number));
        return;
    }
    world().prefs().setInt(SavedKeys::Stars, number);
    // All stars are hidden first, so a lower rating also clears those lit by a higher one. Index 2
    // then lights three stars; the size test covers a list shorter than the rating.
    for (const auto& star : stars)
        if (zb::Image* s = star.get()) s->object().setShown(false);
    for (int i = 0; i <= number && i < static_cast<int>(stars.size()); ++i)
        if (zb::Image* s = stars[i].get()) s->object().setShown(true);
    // Indexes 3 and 4, four or five stars, offer the store rating; 0 to 2 offer writing to the
    // makers instead.
    bool good = number > kGoodRating;
    show(buttonRateUs, good);
    show(buttonWriteUs, !good);
}

// The fields are percent-encoded, so that an "&" or "?" in them stays text.
void mainmenu::SendEmail() {
    namespace links = zb::links;
    // A subject of "A&B" goes out as "A%26B"; left as it is, the "&" would end the subject and
    // begin another field.
    std::string url = "mailto:" + links::percentEncode(mailto, "@") + "?subject=" + links::percentEncode(subject) +
                      "&body=" + links::percentEncode(body);
    world().log().write("url to open : " + url);
    world().system().openUrl(url);
}

// Looks the source up on each call instead of keeping it, so it needs no set-up and already works
// when onStart calls Reset. Without a source it does nothing.
void mainmenu::Play_ButtonClickSound() {
    if (zb::SoundSource* source = object().get<zb::SoundSource>()) source->playOnce(sound_touch, kClickVolume);
}
