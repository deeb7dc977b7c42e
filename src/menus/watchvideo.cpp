/*
 * Turns the outcome of a rewarded video into a scene change: a watched one advances the level and
 * goes through the loading scene, an unwatched one returns to the level map.
 */
#include "menus/watchvideo.hpp"

#include "levels/GameManager.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace {
const zb::Operations::Register<watchvideo> kOps{"watchvideo",
                                                {{"ifVideoWatched", &watchvideo::ifVideoWatched},
                                                 {"ifVideoNotWatched", &watchvideo::ifVideoNotWatched},
                                                 {"watchVideo", &watchvideo::watchVideo}}};

constexpr const char* kLoadingScene = "Loading";
// Also written "CrazyLevelScene"; both spellings mean the level map, registered under this one.
constexpr const char* kLevelMapScene = "CrazylevelScene";
}  // namespace

void watchvideo::ifVideoWatched() {
    // Done before the load is requested. If this object has no GameManager, the loading scene is
    // still opened.
    if (GameManager* gm = object().get<GameManager>()) gm->nextLevel();
    world().scenes().load(kLoadingScene);
}

void watchvideo::ifVideoNotWatched() { world().scenes().load(kLevelMapScene); }

void watchvideo::watchVideo() {}

void watchvideo::ShowAd(const std::string&) {}
