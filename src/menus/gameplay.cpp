/*
 * Shows one of two vehicles with the controls that fit it, and turns coins or a watched video into
 * ownership of the second. The static count says which vehicle is on show and steers the camera,
 * the purchase and the video's outcome; nextteam and backteam change it. bikeselect opens a dialog
 * that BUYCAR or DNTBUYCAR answers. Balance and ownership live in the preferences, and the fields
 * are copies that readStore renews before coins are spent or a vehicle is granted.
 */
#include "menus/gameplay.hpp"

#include <algorithm>
#include <string>

#include "menus/SavedKeys.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

// 0 for the first vehicle, 1 for the second. Being static it outlives the object, so onStart sets
// it back to match the vehicle it shows.
int gameplay::count = 0;

namespace {
const zb::World::StaticReset kReset{[] { gameplay::count = 0; }};

const zb::Operations::Register<gameplay> kOps{"gameplay",
                                              {{"nextteam", &gameplay::nextteam},
                                               {"backteam", &gameplay::backteam},
                                               {"bikeselect", &gameplay::bikeselect},
                                               {"BUYCAR", &gameplay::BUYCAR},
                                               {"DNTBUYCAR", &gameplay::DNTBUYCAR},
                                               {"OK", &gameplay::OK},
                                               {"popupok", &gameplay::popupok},
                                               {"buyflycar", &gameplay::buyflycar},
                                               {"Unlock", &gameplay::Unlock},
                                               {"Notwatch", &gameplay::Notwatch},
                                               {"watchVideo", &gameplay::watchVideo},
                                               {"ifVideoWatched", &gameplay::ifVideoWatched},
                                               {"ifVideoNotWatched", &gameplay::ifVideoNotWatched},
                                               {"playlevel", &gameplay::playlevel}}};

constexpr float kClickVolume = 0.7f;
constexpr const char* kFreeAtStart = "FREE";
constexpr const char* kFree = "Free";
// Display text only: the amount charged is kCarPrice, 1500, and the two must be changed together.
constexpr const char* kPriceText = "1,500";
constexpr const char* kUnlockText = "This item will automatically unlocked after level 3";
constexpr const char* kLevelMapScene = "CrazylevelScene";
constexpr const char* kMenuScene = "MainMenu";

// This helper and the two below skip references that are not set, so a scene may lack a panel or
// label without stopping the handlers.
void show(const gameplay::ObjectRef& o, bool shown) {
    if (zb::SceneObject* obj = o.get()) obj->setShown(shown);
}
void enable(const gameplay::CanvasRef& c, bool enabled) {
    if (zb::Canvas* canvas = c.get()) canvas->setEnabled(enabled);
}
void setText(const zb::Ref<zb::Text>& t, const std::string& line) {
    if (zb::Text* text = t.get()) text->text = line;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene start and every frame.

void gameplay::onStart() {
    // Measured once, from where the camera starts to the second waypoint, and used as the divisor
    // of the glide. It stays 0 if either object is missing.
    if (cam && pos2) journeyLength = zb::Vec3::distance(cam->transform().position(), pos2->transform().position());
    startTime = static_cast<float>(world().time().time);
    world().setTimeScale(1);
    show(unlockpanel, false);
    count = 0;
    // Fetched before any handler runs, since click plays through this reference.
    audio = object().get<zb::SoundSource>();
    if (zb::SoundSource* source = audio.get()) source->volume = 1;
    enable(buycar, false);
    enable(popup, false);
    enable(notEnoughscr, false);
    // Has to come before showScore, which prints the field and not the stored balance.
    readStore();
    show(back, false);
    showScore();
    // Hides at most the first three entries and then shows the first. The min keeps the index
    // inside a shorter or empty list; entries past the third are left as the scene set them.
    for (size_t i = 0; i < std::min<size_t>(bikes.size(), 3); ++i) show(bikes[i], false);
    if (!bikes.empty()) show(bikes[0], true);
    setText(carprice, kFreeAtStart);
    show(buy, false);
    show(prices, false);
}

void gameplay::onFrame() {
    // On the press: a back key still held from the scene before must not leave this one at once.
    if (world().input().pressed(zb::Key::Escape)) world().scenes().load(kMenuScene);
    glideCamera();
}

// Eases toward the waypoint of the position on show while the glide's share of the way grows
// to 1; from then on it sits on the waypoint. A camera that starts on the last waypoint has no
// way to go and is there at once.
void gameplay::glideCamera() {
    const ObjectRef& target = count == 0 ? pos1 : pos2;
    if (!cam || !target) return;
    // With speed 2 and a length of 10, the share is 0.5 after 2.5 seconds and 1 after 5. A length
    // of 0 goes straight to 1, which also avoids dividing by zero.
    float share = journeyLength > 0 ? (float(world().time().time) - startTime) * speed / journeyLength : 1;
    share = std::clamp(share, 0.0f, 1.0f);
    zb::Vec3 from = cam->transform().position();
    // The share applies to the distance still left from the current position, not to the whole
    // way, so the camera closes in faster than a straight interpolation would.
    cam->transform().setPosition(from + (target->transform().position() - from) * share);
}

// ---------------------------------------------------------------------------------------------
// Browsing.

void gameplay::nextteam() {
    click();
    // p is 1 while the second vehicle is on show, so a repeated tap gives the click sound and
    // nothing more.
    if (p != 0) return;
    setText(carprice, kFree);
    p = 1;
    world().log().write("Green");
    show(back, true);
    q = 0;
    count = 1;
    // While the vehicle is locked, buy takes the place of play, so a level cannot be started with
    // it from here. Next is hidden in both branches because the browsing ends at the second
    // vehicle.
    if (purchasedcar1 == 0) {
        show(prices, true);
        setText(carprice, kPriceText);
        setText(unlocktext, kUnlockText);
        show(next, false);
        show(buy, true);
        show(play, false);
    } else {
        show(prices, false);
        show(buy, false);
        show(next, false);
        show(play, true);
        world().log().write("Desert");
    }
    // The size checks let a garage with fewer entries switch its panels without reading past the
    // list.
    if (bikes.size() > 1) show(bikes[1], true);
    if (!bikes.empty()) show(bikes[0], false);
}

void gameplay::backteam() {
    click();
    if (p <= 0) return;
    p = 0;
    q = 1;
    count = 0;
    // The first vehicle needs no purchase, so the price goes and play returns without a look at
    // purchasedcar1.
    setText(carprice, kFree);
    show(prices, false);
    show(back, false);
    show(buy, false);
    show(play, true);
    show(next, true);
    if (!bikes.empty()) show(bikes[0], true);
    if (bikes.size() > 1) show(bikes[1], false);
}

// ---------------------------------------------------------------------------------------------
// Buying with coins.

void gameplay::bikeselect() {
    click();
    // The first vehicle has nothing to sell, so no dialog opens and play is simply brought back.
    if (count == 0) {
        show(buy, false);
        show(play, true);
        return;
    }
    // A balance of exactly 1500 is enough. This uses the copy from the last readStore; BUYCAR
    // makes the binding check. In both branches the main canvas is turned off while another screen
    // asks for an answer.
    if (scorecount >= kCarPrice) {
        enable(buycar, true);
        enable(maincanvas, false);
        world().log().write("Ye chez");
    } else {
        enable(notEnoughscr, true);
        enable(maincanvas, false);
    }
}

// The store is read again here: coins or ownership may have changed since the dialog opened,
// so nothing is spent on a vehicle already owned or with too few coins.
void gameplay::BUYCAR() {
    click();
    readStore();
    enable(buycar, false);
    // Only the second vehicle can be bought.
    if (count != 1) return;
    if (purchasedcar1 == 1) {
        world().log().write("Already owned");
        showOwned();
        enable(maincanvas, true);
        return;
    }
    // The main canvas stays off here because the not-enough screen takes over; OK or popupok turns
    // it on again.
    if (scorecount < kCarPrice) {
        enable(notEnoughscr, true);
        return;
    }
    zb::Preferences& prefs = world().prefs();
    // Ownership is written before the price is taken, and both fields are then read back so that
    // they mirror the store. A balance of 1700 leaves 200.
    prefs.setInt(SavedKeys::Car1, 1);
    purchasedcar1 = prefs.getInt(SavedKeys::Car1);
    prefs.setInt(SavedKeys::TotalScore, scorecount - kCarPrice);
    scorecount = prefs.getInt(SavedKeys::TotalScore);
    showScore();
    showOwned();
    enable(maincanvas, true);
}

void gameplay::DNTBUYCAR() {
    click();
    enable(buycar, false);
    enable(maincanvas, true);
}

// Closes the purchase dialog as well as the not-enough screen, so it returns to the main canvas
// whichever of them was open.
void gameplay::OK() {
    click();
    enable(notEnoughscr, false);
    enable(buycar, false);
    enable(maincanvas, true);
}

void gameplay::popupok() {
    enable(notEnoughscr, false);
    enable(popup, false);
    enable(maincanvas, true);
}

void gameplay::buyflycar() {
    enable(notEnoughscr, true);
    enable(maincanvas, false);
}

// ---------------------------------------------------------------------------------------------
// Unlocking with a rewarded video.

void gameplay::Unlock() {
    click();
    show(unlockpanel, true);
}

void gameplay::Notwatch() {
    click();
    show(unlockpanel, false);
}

void gameplay::watchVideo() { click(); }

// Grants the second vehicle without charging: the flag is written and the balance is merely read
// again for the label. With the first vehicle on show nothing is granted, yet the screens still
// close and the main canvas returns.
void gameplay::ifVideoWatched() {
    readStore();
    enable(buycar, false);
    if (count == 1) {
        world().prefs().setInt(SavedKeys::Car1, 1);
        purchasedcar1 = world().prefs().getInt(SavedKeys::Car1);
        scorecount = world().prefs().getInt(SavedKeys::TotalScore);
        showScore();
        showOwned();
        show(unlockpanel, false);  // the offer is spent
    }
    enable(notEnoughscr, false);
    enable(maincanvas, true);
}

// A video closed early unlocks nothing and takes nothing away: a vehicle bought or won stays
// owned, and a locked one keeps its buy button.
void gameplay::ifVideoNotWatched() {
    readStore();
    enable(buycar, false);
    // Ownership comes from the store just read, so the buttons change only for a vehicle that
    // really is owned.
    if (count == 1 && purchasedcar1 == 1) showOwned();
    enable(notEnoughscr, false);
    enable(maincanvas, true);
}

void gameplay::playlevel() {
    click();
    world().scenes().load(kLevelMapScene);
    world().setTimeScale(1);
}

// ---------------------------------------------------------------------------------------------

void gameplay::click() {
    // Stays silent when the object has no sound source or no clip is set, so handlers can call it
    // without checks.
    if (zb::SoundSource* source = audio.get(); source && !sound_touch.empty()) source->playOnce(sound_touch, kClickVolume);
}

// Call this before deciding on coins or ownership, as the fields do not follow changes made
// elsewhere.
void gameplay::readStore() {
    scorecount = world().prefs().getInt(SavedKeys::TotalScore);
    purchasedcar1 = world().prefs().getInt(SavedKeys::Car1);
}

void gameplay::showScore() { setText(score, std::to_string(scorecount)); }

// Leaves next and back alone; those depend on the vehicle on show, not on ownership.
void gameplay::showOwned() {
    show(buy, false);
    show(play, true);
    show(prices, false);
}
