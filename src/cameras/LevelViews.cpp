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
        zb::Vec3 base = set[i].rides ? target->transform().position() : zb::Vec3{};
        view->transform().setPosition(base + set[i].at);
        view->transform().lookAt(base + set[i].lookAt);
    }
}
