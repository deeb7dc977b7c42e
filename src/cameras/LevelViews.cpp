#include "cameras/LevelViews.hpp"

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"

void LevelViews::onFrame() {
    GameManager* gm = GM.get();
    VehicleCamera* follow = gm && gm->MainCamera ? gm->MainCamera->get<VehicleCamera>() : nullptr;
    if (!follow || gm->Level < 1 || gm->Level > static_cast<int>(byLevel.size())) return;
    const Set& set = byLevel[gm->Level - 1];
    const zb::SceneObject* target = follow->target.get();
    for (size_t i = 0; i < set.size() && i < follow->cameraSwitchView.size(); ++i) {
        zb::SceneObject* view = follow->cameraSwitchView[i].get();
        if (!view || (set[i].rides && !target)) continue;
        aim(*view, set[i], set[i].rides ? target->transform().position() : zb::Vec3{}, aimed_[i]);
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
