// What the renderer reads from the world, without a GPU.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/CanvasMapping.hpp"
#include "app/desktop/FigurePose.hpp"
#include "app/desktop/Font.hpp"
#include "app/desktop/Meshes.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Figure.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"

namespace {

using namespace zb::desktop;
using zb::Vec3;

TEST(DesktopMeshes, EveryTriangleFacesTheWayItsNormalsPoint) {
    // Each kind is visited twice, first fine and then coarse: `k / 2` gives the kind and `k % 2`
    // the detail, so 5 is the coarse form of kind 2.
    for (int k = 0; k < 2 * static_cast<int>(MeshKind::Count); ++k) {
        const auto kind = static_cast<MeshKind>(k / 2);
        const bool coarse = k % 2;
        Mesh m = buildMesh(kind, coarse);
        ASSERT_FALSE(m.indices.empty()) << k;
        // A kind without a coarse mesh of its own has nothing to save, so only its triangles are
        // checked.
        if (coarse && hasCoarseMesh(kind)) {
            EXPECT_LT(m.indices.size(), buildMesh(kind).indices.size()) << k;
        }
        // A vertex is six floats, the position and then the normal: vertex 2 has its position at
        // 12 to 14 and its normal at 15 to 17.
        auto pos = [&](uint32_t i) { return Vec3{m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]}; };
        auto nrm = [&](uint32_t i) { return Vec3{m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]}; };
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // The cross product points to the side from which the corners run in the mesh's
            // winding order. Only the sign of the dot product matters, so the three normals are
            // summed without averaging.
            Vec3 face = (pos(b) - pos(a)).cross(pos(c) - pos(a));
            // The length is twice the triangle's area; near zero, its direction is mere rounding
            // noise.
            if (face.length() < 1e-7f) continue;  // pole slivers
            EXPECT_GT(face.dot(nrm(a) + nrm(b) + nrm(c)), 0) << "mesh " << k << " triangle " << t / 3;
        }
    }
}

// A ball of 0.3 m (a head) seen through a 60° view 720 pixels high: fine when near, coarse when
// far, fine again when the eye is inside its bounds.
TEST(DesktopMeshes, SmallRoundThingsTakeTheCoarseMeshNearThingsTheFineOne) {
    // The eye and the ball are both at height 1, so the ball stays in the middle of the view and
    // distance alone decides its size.
    const Mat4 viewProj = SceneRenderer::viewProjection({{0, 1, 0}, zb::Quat::identity()}, 1280, 720);
    auto coarseAt = [&](float distance) {
        const Mat4 model = Mat4::trs({0, 1, distance}, zb::Quat::identity(), {0.3f, 0.3f, 0.3f});
        return SceneRenderer::drawnCoarse(clipCorners(viewProj * model), {1280, 720});
    };
    // The ball's bounds reach 0.15 m from its centre, so at 0.1 m some corners lie behind the eye,
    // where a projected size means nothing.
    EXPECT_FALSE(coarseAt(0.1f));
    // About 94 pixels high at 2 m and about 23 at 8 m, so the switch lies somewhere between.
    EXPECT_FALSE(coarseAt(2));
    EXPECT_TRUE(coarseAt(8));
    EXPECT_TRUE(coarseAt(60));
}

TEST(DesktopView, EngineForwardIsInFrontOfTheGlCamera) {
    // A camera at the origin looking along +Z (engine) must see +Z points at negative GL eye z,
    // with +X still to the right and +Y up.
    Mat4 view = Mat4::viewFromPose({0, 0, 0}, zb::Quat::identity());
    EXPECT_LT(view.transformPoint({0, 0, 5}).z, 0);
    EXPECT_GT(view.transformPoint({1, 0, 5}).x, 0);
    EXPECT_GT(view.transformPoint({0, 1, 5}).y, 0);
    // A yaw of 90° turns the engine's forward axis from +Z to +X.
    Mat4 turned = Mat4::viewFromPose({0, 0, 0}, zb::Quat::euler(0, 90, 0));  // now facing +X
    EXPECT_LT(turned.transformPoint({5, 0, 0}).z, 0);
}

TEST(DesktopCollector, PicksTheEnabledCameraOfHighestDepthOnAShownObject) {
    zb::World world;
    auto add = [&](const char* name, float depth) -> zb::Camera& {
        auto& o = world.create(name);
        auto& c = o.add<zb::Camera>();
        c.depth = depth;
        // Makes the field of view tell which camera was picked: 42 can only come from the one of
        // depth 2.
        c.fieldOfView = 40 + depth;
        return c;
    };
    add("low", 0);
    // This one and the hidden one both have a greater depth than "high", so they lose only because
    // they are out of use.
    add("disabled", 5).setEnabled(false);
    add("hidden", 4).object().setShown(false);
    add("high", 2);
    SceneCollector collector;
    SceneFrame frame;
    collector.collect(world, frame);
    ASSERT_TRUE(frame.camera);
    EXPECT_FLOAT_EQ(frame.camera->fieldOfView, 42);
}

TEST(DesktopCollector, ShapesOfHiddenSubtreesAreNotDrawn) {
    zb::World world;
    auto& root = world.create("root");
    auto& child = world.create("child", &root);
    child.add<zb::Shape>(zb::Shape::Kind::Sphere, Vec3::one(), zb::Colour{});
    SceneCollector collector;
    SceneFrame frame;
    collector.collect(world, frame);
    EXPECT_EQ(frame.batch(MeshKind::Sphere).size(), 1u);
    // The child's own flag is untouched; it disappears through its parent. The same `frame` is
    // filled again, so the second call must also drop the sphere left by the first.
    root.setShown(false);
    collector.collect(world, frame);
    EXPECT_TRUE(frame.batch(MeshKind::Sphere).empty());
}

TEST(DesktopCollector, WheelsRollWithTheDistanceTheirVehicleTravels) {
    zb::World world;
    auto& bus = world.create("Bus");
    auto& wheel = world.create("FrontWheelL", &bus);
    wheel.add<zb::Shape>(zb::Shape::Kind::Cylinder, Vec3{1, 0.3f, 1}, zb::Colour{});  // radius 0.5
    wheel.transform().setLocalPosition({-1, 0.5f, 1});
    // Must be the same collector throughout, since the roll adds up from the places seen in
    // successive calls. The first call has no earlier place to compare with and gives 0.
    SceneCollector collector;
    SceneFrame frame;
    collector.collect(world, frame);
    EXPECT_FLOAT_EQ(collector.wheelRoll(wheel), 0);

    // The circumference is π times the diameter of 1, about 3.14, so a quarter is about 0.785 and
    // should turn the wheel by 90°.
    const float quarterTurn = 3.14159265f * 0.5f / 2;  // a quarter of the circumference
    bus.transform().setPosition({0, 0, quarterTurn});
    collector.collect(world, frame);
    EXPECT_NEAR(collector.wheelRoll(wheel), 90, 0.1);
    bus.transform().setPosition({0, 0, 0});  // backwards rolls back
    collector.collect(world, frame);
    EXPECT_NEAR(collector.wheelRoll(wheel), 0, 0.1);
    // The bus faces +Z, so a move along X has no forward part, however long it is.
    bus.transform().setPosition({5, 0, 0});  // sideways is not rolling
    collector.collect(world, frame);
    EXPECT_NEAR(collector.wheelRoll(wheel), 0, 0.1);
}

TEST(DesktopFigure, LimbsFollowTheAnimatorFlags) {
    zb::World world;
    auto& kid = world.create("Kid");
    auto& animator = kid.add<zb::Animator>();
    // The time is passed in, so poses at different moments can be compared without stepping the
    // world.
    auto at = [&](double t) { return poseFor(&animator, t); };

    animator.setBool("idle", true);
    EXPECT_NEAR(at(0.2).leftLeg, 0, 1e-4);
    animator.setBool("idle", false);
    animator.setBool("walk", true);
    FigurePose a = at(0.1), b = at(0.45);
    EXPECT_NE(a.leftLeg, b.leftLeg) << "walking swings the legs over time";
    EXPECT_FLOAT_EQ(a.leftLeg, -a.rightLeg) << "legs swing in opposition";
    // Let go of the stick: its last axes stay, the figure stands.
    animator.setFloat("Vertical", 1);
    animator.setBool("walk", false);
    animator.setBool("idle", true);
    // Equal angles at two moments mean that nothing swings, although "Vertical" is still 1.
    EXPECT_EQ(at(0.1).leftLeg, at(0.45).leftLeg);
    animator.setBool("idle", false);
    animator.setBool("sit", true);
    EXPECT_GT(at(0).drop, 0);
    EXPECT_NEAR(at(0).leftLeg, 90, 1e-4);

    // The parts hang together: a standing figure's head is above its feet, near its height.
    zb::Figure figure;
    // A default pose has no flags or clip behind it, so this checks only how the parts are put
    // together.
    auto parts = figureParts(figure, FigurePose{});
    float top = 0;
    // The point half a unit up is the top of a part one unit high, carried into the figure's space
    // by the part's own transform. The highest one may miss the stated height by a tenth.
    for (const auto& p : parts) top = std::max(top, p.local.transformPoint({0, 0.5f, 0}).y);
    EXPECT_NEAR(top, figure.height, 0.1f * figure.height);
}

TEST(DesktopFigure, ClipsPoseTheFigureOverItsFlagsAndFadeFromOneToTheNext) {
    zb::World world;
    auto& dino = world.create("Dino");
    auto& animator = dino.add<zb::Animator>();
    animator.setBool("idle", true);
    auto at = [&](double t) { return poseFor(&animator, t); };

    // The idle flag stays up for the whole test, so each departure from standing comes from the
    // clip.
    animator.play("Walk");
    EXPECT_NE(at(0.1).leftLeg, at(0.45).leftLeg) << "the walk clip swings the legs though the idle flag is up";
    animator.play("Attack");
    EXPECT_GT(at(0.2).leftArm, 45) << "attacking reaches forwards";
    EXPECT_GT(at(0.2).trunkLean, 10);
    animator.play("Stand Die");
    EXPECT_GT(at(0).drop, 0) << "the prey folds down";
    EXPECT_GT(at(0).trunkLean, 45);

    animator.play("Idle");
    animator.crossFade("Attack", 0.2f);  // half-way after 0.1 s
    world.frame(0.1f);
    // The bounds are loose on purpose: the lean must have left the upright pose but not be
    // extreme, as befits a mix of both clips.
    const float lean = at(0).trunkLean;
    EXPECT_GT(lean, 1);
    EXPECT_LT(lean, 25);
    animator.play("no such clip");
    EXPECT_EQ(at(0.1).leftLeg, at(0.45).leftLeg) << "an unknown clip leaves the flags' pose: idle";
}

TEST(DesktopCanvas, LetterboxMapsBothWays) {
    // The first window has the canvas's own shape and gets no bars. The square one is limited by
    // its width: scale 900 / 1280, a picture about 506 high and bars of about 197 above and below.
    // The wide one is limited by its height and gets bars of about 391 at the sides.
    for (auto [w, h] : {std::pair{1280.f, 720.f}, std::pair{900.f, 900.f}, std::pair{2560.f, 1000.f}}) {
        CanvasMapping m = CanvasMapping::fit(w, h);
        zb::Vec2 p = m.toWindow({640, 360});
        EXPECT_NEAR(p.x, w / 2, 1e-3);
        EXPECT_NEAR(p.y, h / 2, 1e-3);
        // A point near a corner, because the centre would come out right even with a wrong scale.
        zb::Vec2 back = m.toCanvas(m.toWindow({40, 700}));
        EXPECT_NEAR(back.x, 40, 1e-3);
        EXPECT_NEAR(back.y, 700, 1e-3);
        EXPECT_TRUE(m.offsetX < 1e-3 || m.offsetY < 1e-3) << "one side fills the window";
    }
}

TEST(DesktopFont, DecodesUtf8AndMarksBrokenBytes) {
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    // The three bytes join into the single code point 0x27A0.
    EXPECT_EQ(Font::decodeUtf8("A\xE2\x9E\xA0" "b"), (std::vector<uint32_t>{'A', 0x27A0, 'b'}));
    EXPECT_EQ(Font::decodeUtf8("\xC3\xA9"), (std::vector<uint32_t>{0xE9}));
    // The sequence breaks off before its third byte, and each of the two bytes present gets its
    // own replacement mark.
    EXPECT_EQ(Font::decodeUtf8("x\xE2\x9E"), (std::vector<uint32_t>{'x', 0xFFFD, 0xFFFD}));
    // 0xFF can never begin a character; only that byte is replaced, and decoding goes on with the
    // next.
    EXPECT_EQ(Font::decodeUtf8("\xFF" "a"), (std::vector<uint32_t>{0xFFFD, 'a'}));
}

}  // namespace
