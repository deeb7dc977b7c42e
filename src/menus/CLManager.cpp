#include "menus/CLManager.hpp"

#include "ads/Allads.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/ui/Image.hpp"

namespace {
const zb::Operations::Register<CLManager> kOps{
    "CLManager", {{"setLevel", &CLManager::setLevel}, {"watchVideo", &CLManager::watchVideo}}};

constexpr int kSkipShownUpTo = 10;
constexpr double kLockedNoteSeconds = 1.5;
constexpr const char* kLevelLocked = "Level locked";
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kMenuScene = "MainMenu";
}  // namespace

void CLManager::onStart() {
    zb::Preferences& prefs = world().prefs();
    int unlocked = prefs.getInt(SavedKeys::SavedQuest);
    if (zb::SceneObject* skip = skipbtn.get()) skip->setShown(unlocked <= kSkipShownUpTo);
    level = prefs.getInt(levelKey);
    if (zb::SceneObject* box = container.get(); box && level >= 0 && level < box->transform().childCount())
        if (zb::Animator* highlight = box->child(level)->get<zb::Animator>()) highlight->setEnabled(true);
    paintIcons(unlocked);
}

// A level index without an unlocked picture keeps the one its icon has; so does one without a
// lock picture.
void CLManager::paintIcons(int unlocked) {
    zb::SceneObject* box = container.get();
    if (!box) return;
    for (int i = 0; i < box->transform().childCount(); ++i) {
        zb::Image* icon = box->child(i)->get<zb::Image>();
        if (!icon) continue;
        const auto& pictures = unlocked >= i ? levelIcons : lockImage;
        if (i < static_cast<int>(pictures.size())) icon->sprite = pictures[i];
    }
}

void CLManager::onFrame() {
    // On the press: a back key still held from the scene before must not leave this one at once.
    if (world().input().pressed(zb::Key::Escape)) world().scenes().load(kMenuScene);
}

// Only the twelve levels, and only unlocked ones: a "SavedQuest" raised past the last level by
// skips must not send the play scene to a level it does not have.
void CLManager::setLevel(int selectedLevel) {
    if (selectedLevel < 0 || selectedLevel > kLastLevelIndex) {
        world().log().write("Level " + std::to_string(selectedLevel) + " is not one of the twelve levels");
        return;
    }
    if (world().prefs().getInt(SavedKeys::SavedQuest) < selectedLevel) {
        world().log().write(kLevelLocked);
        startSequence(showNote(lockedNote));
        return;
    }
    world().prefs().setInt(levelKey, selectedLevel);
    world().scenes().load(kLoadingScene);
}

zb::Coroutine CLManager::showNote(zb::Ref<zb::SceneObject> note) {
    if (!note) co_return;
    note->setShown(true);
    co_await zb::seconds(kLockedNoteSeconds);
    if (note) note->setShown(false);
}

void CLManager::watchVideo() {
    world().prefs().setInt(SavedKeys::SkipLevel, 1);
    if (Allads* facade = Allads::instance.get()) facade->ShowRewardedVideo();
    else world().log().write("No ad facade: no video to skip a level with");
    const zb::AdMediation* ads = zb::AdMediation::find(world());
    if (!ads || !ads->rewardedVideoPlaying()) startSequence(showNote(noVideoNote));
}
