#include "cameras/LevelViews.hpp"

#include <algorithm>

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"

namespace {
VehicleCamera* followCamera(const GameManager* gm) {
    return gm && gm->MainCamera ? gm->MainCamera->get<VehicleCamera>() : nullptr;
}
}  // namespace

void LevelViews::onFrame() {
    const GameManager* gm = GM.get();
    const VehicleCamera* follow = followCamera(gm);
    level_ = follow && gm->Level >= 1 && gm->Level <= static_cast<int>(byLevel.size()) ? gm->Level : 0;
    const zb::SceneObject* target = follow ? follow->target.get() : nullptr;
    hasBase_ = target != nullptr;
    if (target) base_ = target->transform().position();
}

void LevelViews::onLateFrame() {
    VehicleCamera* follow = followCamera(GM.get());
    if (!follow || level_ < 1 || level_ > static_cast<int>(byLevel.size())) return;
    const Set& set = byLevel[level_ - 1];
    const size_t views = std::min(set.size(), follow->cameraSwitchView.size());
    // Switch 0 follows, n shows view n; a switch goes to the next.
    for (int i : {follow->Switch - 1, follow->Switch}) {
        if (i < 0 || static_cast<size_t>(i) >= views) continue;
        zb::SceneObject* view = follow->cameraSwitchView[i].get();
        if (!view || (set[i].rides && !hasBase_)) continue;
        aim(*view, set[i], set[i].rides ? base_ : zb::Vec3{}, aimed_[i]);
    }
}

// A riding view that only has to follow its base keeps its rotation: it looks along the same
// offset wherever the base stands.
void LevelViews::aim(zb::SceneObject& view, const View& as, zb::Vec3 base, Aimed& last) {
    zb::Transform& t = view.transform();
    const bool unchanged = last.view == &view && last.as.at == as.at && last.as.lookAt == as.lookAt &&
                           last.as.rides == as.rides && last.revision == t.revision();
    if (unchanged && last.base == base) return;
    t.setPosition(base + as.at);
    if (!unchanged) t.lookAt(base + as.lookAt);
    last = {&view, as, base, t.revision()};
}
