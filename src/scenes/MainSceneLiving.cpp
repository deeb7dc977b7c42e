// The living world of the play scene: the ground as a terrain with hills beyond the town, its
// season painter and the screenshot key, level 9's friend who follows the child out of the
// house, and the creature that chases the bullies in levels 5, 9 and 10.
#include <algorithm>
#include <cmath>
#include <vector>

#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Figure.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/ui/Button.hpp"
#include "platform/terrain/TerrainCollider.hpp"
#include "player/FriendDino.hpp"
#include "player/OtherPerson.hpp"
#include "player/TakeScreenshot.hpp"
#include "player/TerrainTextureChanger.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {
namespace {

// The terrain covers the fenced square, 400 m a side, in 2 m cells.
constexpr float kHalf = 200, kCell = 2;
constexpr int kCells = static_cast<int>(2 * kHalf / kCell);
// Where the town stands the ground is flat at height 0; gentle hills rise beyond it and fall
// back to a flat strip along the fence, so that nothing leaps it off a crest.
constexpr float kTownMinX = -40, kTownMaxX = 60, kTownMinZ = -35, kTownMaxZ = 175;
constexpr float kHillRise = 40, kHillHeight = 6, kRim = 25, kFlatRim = 12;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float groundHeight(float x, float z) {
    const float dx = std::max({kTownMinX - x, x - kTownMaxX, 0.0f});
    const float dz = std::max({kTownMinZ - z, z - kTownMaxZ, 0.0f});
    const float out = std::hypot(dx, dz);
    const float rim = std::min(kHalf - std::fabs(x), kHalf - std::fabs(z)) - kFlatRim;
    const float rolling = 0.65f + 0.35f * std::sin(x * 0.05f) * std::cos(z * 0.043f);
    return kHillHeight * smooth(out / kHillRise) * smooth(rim / kRim) * rolling;
}

// Green town, rock on the steeper hill tops, sandy feet where the hills begin.
void paintGround(zb::TerrainData& d) {
    zb::LayerWeights map = d.layerWeights(0, 0, d.cellsX(), d.cellsZ());
    for (int z = 0; z < d.cellsZ(); ++z)
        for (int x = 0; x < d.cellsX(); ++x) {
            const float h = d.heightAt((x + 0.5f) * kCell, (z + 0.5f) * kCell) / kHillHeight;
            const float rock = smooth((h - 0.55f) / 0.3f), sand = smooth(h / 0.15f) * (1 - smooth((h - 0.15f) / 0.2f));
            map.at(x, z, 0) = std::max(0.0f, 1 - rock - sand);
            map.at(x, z, 2) = sand;
            map.at(x, z, 3) = rock;
        }
    d.setLayerWeights(0, 0, map);
}

zb::Terrain& buildTerrain(zb::World& world) {
    SceneObject& ground = world.create("Terrain");
    ground.transform().setPosition({-kHalf, 0, -kHalf});
    auto& terrain = ground.add<zb::Terrain>(kCells, kCells, kCell);
    zb::TerrainData& d = terrain.terrainData();
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) d.setHeight(x, z, groundHeight(x * kCell - kHalf, z * kCell - kHalf));
    paintGround(d);
    ground.add<zb::TerrainCollider>();
    return terrain;
}

SceneObject& figure(SceneObject& parent, const std::string& name, Vec3 at, float height, Colour body) {
    SceneObject& f = node(parent, name, at);
    auto& look = f.add<zb::Figure>();
    look.height = height;
    look.body = body;
    f.add<zb::Animator>().setBool("idle", true);
    return f;
}

// Where the creature starts and the bullies it hunts, in the order it hunts them.
struct Hunt {
    const char* level;
    Vec3 creature;
    std::vector<Vec3> prey;
};

// Level 9: the bullies on the front yard. Levels 5 and 10, where the creature's last catch wins
// the level: bullies spread over the town, so that the hunt (about 100 s walking in level 5,
// 105 s running in level 10) outlasts the level played through, and saves it for a player who
// is running out of time. All stand on the flat ground of the town, and the creature's straight
// runs between them keep clear of the buildings.
const Hunt kHunts[] = {
    {"levels/Level9", {4, 0, -10}, {{8, 0, 14}, {16, 0, 28}, {5, 0, 42}}},
    {"levels/Level5",
     {20, 0, 150},
     {{24, 0, 160}, {50, 0, 170}, {55, 0, 100}, {-30, 0, 170}, {-38, 0, 100}, {-35, 0, 165}, {15, 0, 172}}},
    {"levels/Level10",
     {-25, 0, -15},
     {{-20, 0, -28}, {55, 0, -30}, {55, 0, 170}, {-35, 0, 170}, {-35, 0, 20}, {40, 0, 10}}},
};

// The creature: a green figure with a tail and a snout; its prey: purple bullies facing it,
// each a marker on the minimap until it is knocked out. They wait, hidden, for the card.
void buildHunt(SceneObject& level, const Hunt& hunt, GameManager& gm) {
    SceneObject& group = node(level, "Hunt");
    group.setShown(false);
    const Colour scales{0.25f, 0.6f, 0.3f, 1};
    SceneObject& dino = figure(group, "FriendDino", hunt.creature, 1.6f, scales);
    dino.get<zb::Figure>()->skin = scales;
    shape(dino, "tail", Kind::Box, {0, 0.7f, -0.8f}, {0.35f, 0.3f, 1.2f}, scales);
    shape(dino, "snout", Kind::Box, {0, 1.45f, 0.3f}, {0.3f, 0.2f, 0.4f}, scales);
    dino.add<FriendDino>().GM = gm;

    for (size_t n = 0; n < hunt.prey.size(); ++n) {
        SceneObject& e = figure(group, "Enemy" + std::to_string(n + 1), hunt.prey[n], 1.2f, {0.45f, 0.2f, 0.5f, 1});
        e.setTag("Enemy");
        e.transform().setLocalAngles({0, 180, 0});
        e.add<zb::MinimapMarker>();
    }
}

// Level 9's friend, who follows the child out of the house.
void buildFollower(SceneObject& level9, GameManager& gm) {
    SceneObject& mate = figure(level9, "Friend", {-14, 0, 2}, 1.15f, {0.9f, 0.5f, 0.1f, 1});
    mate.add<OtherPerson>().GM = gm;
}

}  // namespace

void buildLiving(zb::World& world, GameManager& gm) {
    zb::Terrain& terrain = buildTerrain(world);
    SceneObject& tools = world.create("GroundTools");
    tools.add<TerrainTextureChanger>().terrain = terrain;
    tools.add<TakeScreenshot>();
    if (SceneObject* level9 = world.find("levels/Level9")) buildFollower(*level9, gm);
    for (const Hunt& hunt : kHunts)
        if (SceneObject* level = world.find(hunt.level)) buildHunt(*level, hunt, gm);
}

// The hunt sets out as the player confirms the level's card, not while it is still being read:
// the countdown of a card left open must not be won by the creature.
void setOffHunts(zb::World& world) {
    SceneObject* ok = world.find("instructionOne/startOk");
    zb::Button* button = ok ? ok->get<zb::Button>() : nullptr;
    if (!button) return;
    std::vector<zb::Ref<SceneObject>> groups;
    for (const Hunt& hunt : kHunts)
        if (SceneObject* group = world.find(std::string(hunt.level) + "/Hunt")) groups.emplace_back(*group);
    button->addListener([groups] {
        for (const auto& group : groups)
            if (group) group->setShown(true);
    });
}

}  // namespace mainscene
