/*
 * Keeps one list of promotable games for the whole run, filled from a JSON feed. While enabled it
 * listens for scene loads, and each load may start a fetch whose body ends in ProcessJson. Tiles
 * then read isloaded and draw a random game through LoadGame.
 */
#include "ads/CrossPromo.hpp"

#include "ads/JsonHelper.hpp"
#include "ads/StoreLink.hpp"
#include "ads/ids.hpp"
#include "platform/core/World.hpp"

zb::Ref<CrossPromo> CrossPromo::ins;

namespace {
const zb::World::StaticReset kReset{[] { CrossPromo::ins = nullptr; }};
}  // namespace

void CrossPromo::onCreate() {
    if (ins && ins.get() != this) {
        setEnabled(false);  // a copy brought by a later scene load
        world().destroy(object());
        return;
    }
    ins = this;
    world().keepAcrossLoads(object());
}

void CrossPromo::onEnable() {
    zb::Ref<CrossPromo> self(this);
    sceneListener_ = world().scenes().onLoaded([self](const std::string&) {
        if (CrossPromo* loader = self.get()) loader->world().guarded(*loader, "sceneLoaded", [loader] { loader->sceneLoaded(); });
    });
}

void CrossPromo::onDisable() { world().scenes().forgetLoaded(sceneListener_); }

// A feed read with a game in it is not fetched again; an empty address means no feed at all.
void CrossPromo::sceneLoaded() {
    if (url.empty()) return;
    if (!world().reachability().online()) {
        world().log().write("No Internet Connection");
        return;
    }
    // A scene load during a running fetch starts no second one; fetching_ covers the time before
    // the list fills.
    if (loadedGames.empty() && !fetching_) startSequence(getData());
}

zb::Coroutine CrossPromo::getData() {
    fetching_ = true;
    auto request = world().web().get(url, kMaxFeedBytes);
    co_await zb::untilDone(request);
    // Cleared before the result is judged, so after a failure the next scene load can try again.
    fetching_ = false;
    if (!request->error().empty() || request->body().empty())
        world().log().write(": Error: " + (request->error().empty() ? std::string("the feed was empty") : request->error()));
    else
        ProcessJson(request->body());
}

void CrossPromo::ProcessJson(const std::string& jsonString) {
    auto games = JsonHelper::FromJson<Game>(jsonString);
    if (!games) {
        world().log().write(": Error: the feed is not a JSON object with an \"Items\" array of games");
        return;
    }
    loadedGames = std::move(*games);
    // Set for an empty list too; in that case loadedGames stays empty and the next scene load
    // fetches again.
    isloaded = true;
}

std::optional<Game> CrossPromo::LoadGame() {
    // This app's own entry is recognised by its whole link, compared character for character.
    const std::string self = StoreLink::kWebPage + ids::PACKAGE_NAME;
    std::vector<const Game*> candidates;
    for (const Game& g : loadedGames)
        if (g.GameLink != self) candidates.push_back(&g);
    if (candidates.empty()) return std::nullopt;
    return *candidates[world().random().index(candidates.size())];
}
