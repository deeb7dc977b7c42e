#include "player/TerrainTextureChanger.hpp"

#include <algorithm>
#include <cstdint>

#include "menus/SavedKeys.hpp"
#include "platform/core/World.hpp"

namespace {

constexpr const char* kPainting = "ssdd";

bool isLayer(const zb::TerrainData& data, int layer) { return layer >= 0 && layer < data.layerCount(); }

// A held key repaints from a layer it has already emptied: that changes nothing, and is found
// without copying the whole map or having the ground rebuilt.
bool layerEmpty(const zb::TerrainData& data, int layer) {
    for (int z = 0; z < data.cellsZ(); ++z)
        for (int x = 0; x < data.cellsX(); ++x)
            if (data.weight(x, z, layer) != 0) return false;
    return true;
}

}  // namespace

void TerrainTextureChanger::UpdateTerrainTexture(zb::TerrainData& terrainData, int textureNumberFrom,
                                                 int textureNumberTo) {
    if (!isLayer(terrainData, textureNumberFrom) || !isLayer(terrainData, textureNumberTo)) {
        zb::World::current().log().write("Terrain layer " + std::to_string(textureNumberFrom) + " or " +
                                         std::to_string(textureNumberTo) + " is not one of 0 to " +
                                         std::to_string(terrainData.layerCount() - 1) + "; nothing was painted");
        return;
    }
    if (textureNumberFrom == textureNumberTo || layerEmpty(terrainData, textureNumberFrom)) return;
    zb::LayerWeights map = terrainData.layerWeights(0, 0, terrainData.cellsX(), terrainData.cellsZ());
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            float& to = map.at(x, y, textureNumberTo);
            float& from = map.at(x, y, textureNumberFrom);
            to = std::max(from, to);
            from = 0;
        }
    terrainData.setLayerWeights(0, 0, map);
}

// "s" says the painter is listening: once, not every frame, so the log and trace do not pile up.
void TerrainTextureChanger::onStart() {
    Qid = world().prefs().getInt(SavedKeys::Quest);
    world().log().write("s");
}

void TerrainTextureChanger::paint(std::initializer_list<int> from, int to) {
    if (!terrain) return;
    for (int layer : from) UpdateTerrainTexture(terrain->terrainData(), layer, to);
}

// "ssdd" is written when a key repainted the ground, so holding a key writes it once.
void TerrainTextureChanger::paintKey(std::initializer_list<int> from, int to) {
    if (!terrain) return;
    const uint64_t before = terrain->terrainData().weightRevision();
    paint(from, to);
    if (terrain->terrainData().weightRevision() != before) world().log().write(kPainting);
}

void TerrainTextureChanger::onFrame() {
    const zb::Input& in = world().input();
    if (in.held(zb::Key::P)) paintKey({0, 1, 2}, 3);
    if (in.held(zb::Key::O)) paintKey({3, 1, 2}, 0);
    if (in.held(zb::Key::J)) paintKey({0, 1, 3}, 2);
    if (in.held(zb::Key::N)) paintKey({2, 0, 3}, 1);
    if (in.pressed(zb::Key::Space)) paintKey({0}, 3);
    if (in.released(zb::Key::G)) paint({3}, 0);
}

void TerrainTextureChanger::greenToSnow() { paint({0}, 1); }
void TerrainTextureChanger::desertToGreen() { paint({2}, 0); }
void TerrainTextureChanger::greenToDesert() { paint({0}, 2); }
void TerrainTextureChanger::desertToSnow() { paint({2}, 1); }
void TerrainTextureChanger::SnowToGreen() { paint({1}, 0); }
void TerrainTextureChanger::SnowTODesert() { paint({1}, 2); }
