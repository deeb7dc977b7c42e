#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/terrain/Terrain.hpp"

// The season painter: while its keys are held it moves the weight of ground layers into another
// in every cell of the terrain (0 green, 1 snow, 2 desert, 3 rock). P paints all rock, O all
// green, J all desert, N all snow; Space paints the green rock and G, on its release, brings the
// green back (not C, which steps the camera's views). Its log lines are written once: "s" when it
// starts, "ssdd" when a key has repainted the ground (not every frame the key is held).
class TerrainTextureChanger : public zb::Behaviour {
public:
    zb::Ref<zb::Terrain> terrain;
    zb::Ref<zb::SceneObject> hills;
    zb::Ref<zb::SceneObject> desirt;
    zb::Ref<zb::SceneObject> snow;
    zb::Ref<zb::SceneObject> jungle;
    int Qid = 0;

    // In every cell, layer `to` takes the larger of the two weights and layer `from` drops to 0.
    // Moving a layer into itself changes nothing; a layer the terrain lacks is refused.
    static void UpdateTerrainTexture(zb::TerrainData& terrainData, int textureNumberFrom, int textureNumberTo);

    void onStart() override;
    void onFrame() override;

private:
    void greenToSnow();
    void desertToGreen();
    void greenToDesert();
    void desertToSnow();
    void SnowToGreen();
    void SnowTODesert();
    // Moves each of `from` into `to`, in order.
    void paint(std::initializer_list<int> from, int to);
    void paintKey(std::initializer_list<int> from, int to);
};
