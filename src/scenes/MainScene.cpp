#include "scenes/MainScene.hpp"

#include "ads/Allads.hpp"
#include "levels/GameManager.hpp"
#include "menus/CLProgress.hpp"
#include "menus/watchvideo.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/physics/Collider.hpp"
#include "scenes/PromoTiles.hpp"

namespace mainscene {

zb::SceneObject& node(zb::SceneObject& parent, const std::string& name, zb::Vec3 at) {
    zb::SceneObject& o = parent.world().create(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

zb::SceneObject& shape(zb::SceneObject& parent, const std::string& name, zb::Shape::Kind kind,
                       zb::Vec3 at, zb::Vec3 size, zb::Colour colour, bool solid) {
    zb::SceneObject& o = node(parent, name, at);
    o.add<zb::Shape>(kind, size, colour);
    if (solid) {
        o.add<zb::BoxCollider>(size);
        o.setLayer(kSceneryLayer);
    }
    return o;
}

zb::SceneObject& zone(zb::SceneObject& parent, const std::string& name, const std::string& tag,
                      zb::Vec3 at, zb::Vec3 size, float yaw) {
    zb::SceneObject& o = node(parent, name, at);
    o.setTag(tag);
    o.transform().setLocalAngles({0, yaw, 0});
    auto& trigger = o.add<zb::BoxCollider>(size, true);
    trigger.setCenter({0, size.y / 2 - at.y, 0});
    // Goals glow yellow and show on the minimap while they are the current one; hazards glow red.
    const bool hazard = tag == "Detect" || tag == "DestroyBus";
    auto& pad = o.add<zb::Shape>(zb::Shape::Kind::Cylinder, zb::Vec3{size.x, 0.05f, size.z},
                                 hazard ? zb::Colour{0.9f, 0.15f, 0.1f, 0.35f} : zb::Colour{1, 0.85f, 0.1f, 0.45f});
    pad.offset = {0, 0.03f - at.y, 0};
    if (!hazard) o.add<zb::MinimapMarker>();
    return o;
}

namespace {

// The level director's object carries its click source, the level progress writer and the
// rewarded-video outcomes.
void buildDirector(zb::World& world) {
    auto& director = world.create("GameManager");
    auto& gm = director.add<GameManager>();
    director.add<zb::SoundSource>();
    director.add<CLProgress>();
    director.add<watchvideo>();
    gm.click = {"click"};

    buildWorld(world, gm);
    buildDoors(world, gm);
    buildLiving(world, gm);
    buildActors(world, gm);
    buildGuides(world, gm);
    buildUi(world, gm);
    setOffHunts(world);
    buildDriving(world, gm);

    // The ad facade lives across loads and removes a second copy itself, so the play scene can
    // also be started directly.
    world.create("Allads").add<Allads>();
    promotiles::loader(world);
}

const zb::Scenes::Registrar kMainScene{"MainScene", buildDirector};

}  // namespace
}  // namespace mainscene
