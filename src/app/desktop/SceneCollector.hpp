#pragma once
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/desktop/FrameDigest.hpp"
#include "app/desktop/Mat4.hpp"
#include "app/desktop/Meshes.hpp"
#include "platform/core/Light.hpp"
#include "platform/core/Ref.hpp"

namespace zb {
class SceneObject;
class Shape;
class Terrain;
class TerrainData;
class World;
}  // namespace zb

namespace zb::desktop {

// One drawn copy of a mesh: its model matrix, normal matrix and colour, packed for the GPU.
struct Instance {
    Mat4 model;
    std::array<float, 12> normal;
    Colour colour;
};

struct LightData {
    Light::Kind kind;
    Vec3 position, direction;  // direction the light travels
    Colour colour;
    float intensity, range;
};

// A terrain as drawn: its heights and weights (their revisions tell when they change), where it
// stands and its layers' colours.
struct TerrainView {
    const TerrainData* data;
    uint64_t heightRevision, weightRevision;
    std::array<Colour, 4> layerColours;
    Vec3 position;
};

struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60, nearClip = 0.1f, farClip = 1000;
};

// A view the scene is drawn through, and the size in pixels of what it fills.
struct ScreenView {
    Mat4 viewProj;
    float width, height;
};

// What a frame shows, read from the world without touching the GPU.
struct SceneFrame {
    std::array<std::vector<Instance>, static_cast<size_t>(MeshKind::Count)> batches;
    std::vector<LightData> lights;
    std::vector<TerrainView> terrains;
    std::optional<CameraView> camera;
    std::vector<Instance>& batch(MeshKind k) { return batches[static_cast<size_t>(k)]; }
    const std::vector<Instance>& batch(MeshKind k) const { return batches[static_cast<size_t>(k)]; }
    // All of it but where the instances are: that is for drawnAlike.
    void addTo(FrameDigest& digest) const;
    // True when, through every view, no instance is a given number of pixels or more from where it
    // is in `shown`, a frame of the same instances (same digest); one near or behind the eye
    // counts as moved.
    bool drawnAlike(const SceneFrame& shown, const std::vector<ScreenView>& views, float pixels) const;
};

// Walks the shown objects each frame. Keeps per-wheel roll so wheels turn with distance travelled.
class SceneCollector {
public:
    void collect(const World& world, SceneFrame& out);
    // Roll angle (degrees) of a wheel object so far; 0 for an unknown one.
    float wheelRoll(const SceneObject& wheel) const;

private:
    struct Wheel {
        LifeToken life;
        Vec3 lastPosition;
        float roll = 0;
        bool seen = false;
    };
    void visit(const SceneObject& object, const Mat4& parent, double gameTime, SceneFrame& out);
    Mat4 localMatrix(const SceneObject& object, const Mat4& parent);
    static void sortNearFirst(SceneFrame& out, Vec3 eye);
    static void addContactShade(SceneFrame& out, const Shape& shape, const Mat4& at);
    static void addInstance(SceneFrame& out, MeshKind kind, const Mat4& model, Colour colour);

    std::unordered_map<const SceneObject*, Wheel> wheels_;
};

}  // namespace zb::desktop
