/*
 * Flattens the world's object tree into a SceneFrame: instances batched by mesh, lights, terrains
 * and one camera. collect empties the frame, chooses the camera, walks down from the root objects
 * with each parent's matrix passed to its children, and sorts the batches by distance. Wheel
 * angles are the state kept between calls, built up from how far each wheel moved since the
 * previous collect. For comparing frames, addTo fingerprints one without its instances' matrices,
 * and drawnAlike judges the model matrices by how far they shift things on screen.
 */
#include "app/desktop/SceneCollector.hpp"

#include <algorithm>
#include <cmath>

#include "app/desktop/ClipBounds.hpp"
#include "app/desktop/FigurePose.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Figure.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"
#include "platform/terrain/Terrain.hpp"

namespace zb::desktop {
namespace {

constexpr float kDegreesPerRadian = 57.2957795f;
constexpr float kDefaultWheelRadius = 0.4f;
// The contact shade assumes the ground at height 0: things standing on it get a soft dark
// ellipse under their footprint; flat things (roads, floors) and raised parts get none.
constexpr float kGroundBand = 0.5f, kFlat = 0.1f, kShadeY = 0.035f, kShadeSpread = 1.4f;
constexpr Colour kShade{0, 0, 0, 0.5f};

// The match is by substring and case-sensitive. A root object never counts, since the roll is
// measured along its parent's forward axis.
bool isWheel(const SceneObject& o) { return o.parent() && o.name().find("Wheel") != std::string::npos; }

float wheelRadius(const SceneObject& o) {
    const Shape* s = o.get<Shape>();
    if (!s) return kDefaultWheelRadius;
    Vec3 sc = o.transform().worldScale();
    float r = 0.5f * std::max(s->size.x * std::fabs(sc.x), s->size.z * std::fabs(sc.z));
    // The roll divides by this radius, so a vanishing one is replaced rather than spinning the
    // wheel wildly.
    return r > 0.01f ? r : kDefaultWheelRadius;
}

Vec3 shapeScale(const Shape& s) {
    switch (s.kind) {
        // Y stays at 1 because a zero scale there would make the determinant 0, and normalMatrix
        // would then return zero normals.
        case Shape::Kind::Plane: return {s.size.x, 1, s.size.z};
        case Shape::Kind::Capsule: return {s.size.x, s.size.y / 2, s.size.z};
        default: return s.size;
    }
}

float halfHeight(const Shape& s) { return s.kind == Shape::Kind::Plane ? 0 : s.size.y / 2; }

// How far apart on screen, in pixels, a mesh's bounds are drawn by two model-view-projections.
float screenShift(const Mat4& a, const Mat4& b, const ScreenView& view) {
    constexpr float kNearEye = 1e-3f;
    const ClipCorners ca = clipCorners(a), cb = clipCorners(b);
    if (outOfView(ca) && outOfView(cb)) return 0;
    float shift = 0;
    for (size_t i = 0; i < ca.size(); ++i) {
        const auto &pa = ca[i], &pb = cb[i];
        // Dividing by a w near or below zero gives meaningless positions. Infinity reaches any
        // finite pixel limit, so drawnAlike reports a change.
        if (pa[3] < kNearEye || pb[3] < kNearEye) return INFINITY;  // partly behind the eye
        // Normalised coordinates span 2 across the view, hence the half: a difference of 0.01 on a
        // view 1920 wide is 9.6 pixels. The larger axis counts, not the diagonal.
        shift = std::max({shift, std::fabs(pa[0] / pa[3] - pb[0] / pb[3]) * view.width / 2,
                          std::fabs(pa[1] / pa[3] - pb[1] / pb[3]) * view.height / 2});
    }
    return shift;
}

}  // namespace

void SceneFrame::addTo(FrameDigest& digest) const {
    for (const auto& batch : batches) {
        // The size goes in first, so that the same colours split differently between batches give
        // a different digest.
        digest.add(batch.size());
        for (const Instance& i : batch) digest.add(i.colour);
    }
    digest.add(lights);
    digest.add(terrains.size());
    for (const TerrainView& t : terrains) {
        // This is the address of the terrain data, not its contents; edits show through the two
        // revisions.
        digest.add(t.data);
        digest.add(t.heightRevision);
        digest.add(t.weightRevision);
        digest.add(t.layerColours);
        digest.add(t.position);
    }
    digest.add(camera.has_value());
    if (camera) digest.add(*camera);
}

bool SceneFrame::drawnAlike(const SceneFrame& shown, const std::vector<ScreenView>& views, float pixels) const {
    // Instances are paired by index and the shorter batch ends the loop, so a differing count goes
    // unnoticed here. The sizes in addTo's digest cover that.
    for (size_t k = 0; k < batches.size(); ++k)
        for (size_t i = 0; i < batches[k].size() && i < shown.batches[k].size(); ++i) {
            const Mat4 &now = batches[k][i].model, &then = shown.batches[k][i].model;
            if (now.m == then.m) continue;
            for (const ScreenView& v : views)
                if (screenShift(v.viewProj * now, v.viewProj * then, v) >= pixels) return false;
        }
    return true;
}

void SceneCollector::addInstance(SceneFrame& out, MeshKind kind, const Mat4& model, Colour colour) {
    out.batch(kind).push_back({model, model.normalMatrix(), colour});
}

void SceneCollector::addContactShade(SceneFrame& out, const Shape& shape, const Mat4& at) {
    // The limit of 0.9 on the up axis leaves out shapes tilted more than about 26 degrees.
    if (shape.kind == Shape::Kind::Plane || at.column(1).normalized().y < 0.9f) return;
    // `at` carries no shape size, so half the height is applied here. An upright box 1 high
    // centred at y = 0.5 has its base at 0 and gets a shade; centred at 2, its base is at 1.5 and
    // it gets none.
    Vec3 base = at.transformPoint({0, -halfHeight(shape), 0});
    float height = shape.size.y * at.column(1).length();
    if (height < kFlat || base.y < -kGroundBand || base.y > kGroundBand) return;
    // The disc's axes follow the shape's own, flattened onto the ground.
    Vec3 x = at.column(0) * (shape.size.x * kShadeSpread), z = at.column(2) * (shape.size.z * kShadeSpread);
    // The Y column keeps its identity value, so the flattened matrix can still be inverted for
    // normals.
    Mat4 m;
    m.at(0, 0) = x.x, m.at(2, 0) = x.z;
    m.at(0, 2) = z.x, m.at(2, 2) = z.z;
    m.at(0, 3) = base.x, m.at(1, 3) = kShadeY, m.at(2, 3) = base.z;
    addInstance(out, MeshKind::Disc, m, kShade);
}

void SceneCollector::collect(const World& world, SceneFrame& out) {
    for (auto& b : out.batches) b.clear();
    out.lights.clear();
    out.terrains.clear();
    out.camera.reset();
    // Drops wheels whose object has died or which the previous walk did not reach. A wheel that
    // was hidden therefore starts again at 0 instead of counting the gap as distance rolled. This
    // must run before the flags are cleared below.
    std::erase_if(wheels_, [](const auto& w) { return !w.second.life->alive || !w.second.seen; });
    for (auto& w : wheels_) w.second.seen = false;

    float bestDepth = 0;
    for (Camera* cam : world.findComponents<Camera>()) {
        // The highest depth wins, and the first camera found wins a tie. Testing out.camera first
        // lets a camera with a negative depth be chosen.
        if (!cam->enabled() || (out.camera && cam->depth <= bestDepth)) continue;
        const Transform& t = cam->object().transform();
        out.camera = CameraView{t.position(), t.rotation(), cam->fieldOfView, cam->nearClip, cam->farClip};
        bestDepth = cam->depth;
    }
    // Only roots start a walk; visit reaches the rest, so a hidden parent hides its whole subtree.
    for (const auto& o : world.objects())
        if (!o->parent() && o->shown() && !o->destroyRequested()) visit(*o, Mat4::identity(), world.time().time, out);
    if (out.camera) sortNearFirst(out, out.camera->position);
}

void SceneCollector::sortNearFirst(SceneFrame& out, Vec3 eye) {
    // Near things first: the depth test then rejects most hidden fragments before shading them,
    // which is what a software rasteriser spends its time on.
    for (size_t k = 0; k < out.batches.size(); ++k) {
        if (static_cast<MeshKind>(k) == MeshKind::Disc) continue;
        auto& batch = out.batches[k];
        std::sort(batch.begin(), batch.end(), [eye](const Instance& a, const Instance& b) {
            Vec3 da = a.model.origin() - eye, db = b.model.origin() - eye;
            return da.dot(da) < db.dot(db);
        });
    }
}

Mat4 SceneCollector::localMatrix(const SceneObject& o, const Mat4& parent) {
    const Transform& t = o.transform();
    Mat4 roll;
    if (isWheel(o)) {
        // Roll about the parent's right axis by the distance travelled along its forward.
        Vec3 position = parent.transformPoint(t.localPosition());
        // An existing entry is left as it is. A new one takes the current position as its last, so
        // its first step adds no roll.
        auto it = wheels_.try_emplace(&o, Wheel{o.lifeToken(), position}).first;
        Wheel& w = it->second;
        Vec3 forward = parent.column(2).normalized();
        // Distance over radius is an angle in radians: 0.4 forward on a radius of 0.4 turns the
        // wheel 57.3 degrees. Sideways movement adds nothing and reversing turns it back.
        w.roll += (position - w.lastPosition).dot(forward) / wheelRadius(o) * kDegreesPerRadian;
        // Keeping the angle within one turn stops float precision from fading over a long drive.
        w.roll = std::fmod(w.roll, 360.0f);
        w.lastPosition = position;
        w.seen = true;
        roll = Mat4::rotationX(w.roll);
    }
    // The roll stands left of the local rotation, so it turns about the parent's X axis however
    // the wheel itself is mounted.
    return Mat4::translation(t.localPosition()) * roll * Mat4::rotation(t.localRotation()) * Mat4::scale(t.localScale());
}

float SceneCollector::wheelRoll(const SceneObject& wheel) const {
    auto it = wheels_.find(&wheel);
    return it == wheels_.end() ? 0 : it->second.roll;
}

void SceneCollector::visit(const SceneObject& o, const Mat4& parent, double gameTime, SceneFrame& out) {
    Mat4 world = parent * localMatrix(o, parent);
    for (const auto& c : o.components()) {
        if (auto* shape = dynamic_cast<const Shape*>(c.get())) {
            Mat4 at = world * Mat4::translation(shape->offset);
            // The shape's size goes into this instance only, not into `world`, so children do not
            // inherit it.
            addInstance(out, meshKindOf(shape->kind), at * Mat4::scale(shapeScale(*shape)), shape->colour);
            addContactShade(out, *shape, at);
        } else if (auto* figure = dynamic_cast<const Figure*>(c.get())) {
            for (const auto& part : figureParts(*figure, poseFor(o.get<Animator>(), gameTime)))
                addInstance(out, part.mesh, world * part.local, part.colour);
            Vec3 feet = world.origin();
            // Figures skip addContactShade and take their origin as the feet. A figure 1.8 high
            // gets a disc 0.81 across.
            if (std::fabs(feet.y) < kGroundBand)
                addInstance(out, MeshKind::Disc,
                            Mat4::translation({feet.x, kShadeY, feet.z}) * Mat4::scale(Vec3::one() * figure->height * 0.45f),
                            kShade);
        } else if (auto* terrain = dynamic_cast<const Terrain*>(c.get())) {
            const TerrainData& data = terrain->terrainData();
            // The frame holds a pointer to the terrain's data, which must outlive the frame's use,
            // while the revisions are those at the time of collecting.
            out.terrains.push_back({&data, data.heightRevision(), data.weightRevision(), terrain->layerColours,
                                    world.origin()});
        } else if (auto* light = dynamic_cast<const Light*>(c.get())) {
            // The light's direction is its forward axis, normalised so that the object's scale
            // does not stretch it.
            out.lights.push_back({light->kind, world.origin(), world.column(2).normalized(), light->colour,
                                  light->intensity, light->range});
        }
    }
    for (SceneObject* child : o.transform().children())
        if (child->shown() && !child->destroyRequested()) visit(*child, world, gameTime, out);
}

}  // namespace zb::desktop
