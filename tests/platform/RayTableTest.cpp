#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/ShapeRays.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/terrain/TerrainCollider.hpp"

using namespace zb;

// Rays cast through the physics world's shortcuts (grids, single-cell casts, bounding boxes) find
// what a plain search finds: every shape tested exactly, the ground triangle by triangle.
namespace {

constexpr float kStep = 0.02f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Möller and Trumbore's test, from the upper side only, on every triangle of the grid: all hits.
std::vector<TerrainData::Hit> everyTriangle(const TerrainData& d, Vec3 o, Vec3 dir, float maxDistance) {
    std::vector<TerrainData::Hit> hits;
    auto triangle = [&](Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 e1 = b - a, e2 = c - a;
        Vec3 normal = e1.cross(e2);
        if (normal.y < 0) normal = -normal;
        if (dir.dot(normal) >= 0) return;
        const Vec3 p = dir.cross(e2);
        const float det = e1.dot(p);
        if (std::fabs(det) < 1e-12f) return;
        const Vec3 s = o - a, q = s.cross(e1);
        const float u = s.dot(p) / det, v = dir.dot(q) / det, t = e2.dot(q) / det;
        if (u < -1e-6f || u > 1 + 1e-6f || v < -1e-6f || u + v > 1 + 1e-6f) return;
        if (t >= 0 && t <= maxDistance) hits.push_back({t, normal.normalized()});
    };
    const float s = d.cellSize();
    auto corner = [&](int x, int z) { return Vec3{x * s, d.height(x, z), z * s}; };
    for (int z = 0; z < d.cellsZ(); ++z)
        for (int x = 0; x < d.cellsX(); ++x) {
            triangle(corner(x, z), corner(x, z + 1), corner(x + 1, z));
            triangle(corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1));
        }
    return hits;
}

float tolerance(float distance) { return 1e-4f * (1 + distance); }

// The nearest of the hits, with the normal of `like` where several triangles meet there (an edge,
// a corner).
std::optional<TerrainData::Hit> nearest(const std::vector<TerrainData::Hit>& hits, std::optional<TerrainData::Hit> like) {
    std::optional<TerrainData::Hit> best;
    for (const auto& h : hits)
        if (!best || h.distance < best->distance) best = h;
    if (!best || !like) return best;
    for (const auto& h : hits)
        if (h.distance <= best->distance + tolerance(best->distance) && (h.normal - like->normal).length() < 1e-4f)
            return TerrainData::Hit{best->distance, h.normal};
    return best;
}

void expectSameHit(const std::optional<TerrainData::Hit>& got, const std::vector<TerrainData::Hit>& all) {
    auto want = nearest(all, got);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got) return;
    EXPECT_NEAR(got->distance, want->distance, tolerance(want->distance));
    EXPECT_NEAR((got->normal - want->normal).length(), 0, 1e-4f);
}

struct Ray {
    const char* what;
    Vec3 from, to;  // its direction; the length is `length`
    float length;
};

TEST(RayTable, GroundRaysFindTheTriangleThatEveryTriangleFinds) {
    TerrainData d(12, 10, 1.5f, 1);
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 12; ++x) d.setHeight(x, z, 0.8f * std::sin(0.9f * x) * std::cos(0.6f * z) + (x == 6 && z == 4 ? 2 : 0));
    const Ray rays[] = {
        {"down through a cell", {4.1f, 5, 3.3f}, {0, -1, 0}, 10},
        {"down, short of the ground", {4.1f, 5, 3.3f}, {0, -1, 0}, 3},
        {"down onto a corner", {3, 5, 4.5f}, {0, -1, 0}, 10},
        {"down onto the diagonal", {2.25f, 5, 0.75f}, {0, -1, 0}, 10},
        {"down onto an edge", {6, 5, 2.2f}, {0, -1, 0}, 10},
        {"a wheel's tilted ray", {7.7f, 1.5f, 5.1f}, {0.08f, -1, -0.05f}, 0.75f},
        {"slanting over many cells", {0.2f, 2.5f, 0.3f}, {1, -0.15f, 0.7f}, 30},
        {"sliding along a cell edge", {0.5f, 1.2f, 3}, {1, -0.02f, 0}, 30},
        {"along the grid's border", {0, 3, 0}, {0, -0.1f, 1}, 30},
        {"in from off the grid", {-4, 3, -3}, {1, -0.3f, 0.8f}, 30},
        {"skimming the bump", {2, 2.9f, 6}, {1, 0, 0}, 30},
        {"up from below", {5, -3, 5}, {0, 1, 0}, 10},
        {"level and high", {0, 9, 7}, {1, 0, 0.1f}, 30},
        {"huge length", {1, 6, 1}, {0.3f, -1, 0.4f}, 1e30f},
        {"NaN length", {4.1f, 5, 3.3f}, {0, -1, 0}, kNaN},
        {"NaN direction", {4.1f, 5, 3.3f}, {kNaN, -1, 0}, 10},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.what);
        const Vec3 dir = r.to.normalized();
        expectSameHit(d.raycast(r.from, dir, r.length), everyTriangle(d, r.from, dir, r.length));
    }
    // And a spread of rays aimed at points all over it, from every side.
    for (int i = 0; i < 400; ++i) {
        const float a = i * 2.39996f, spread = 1 + (i % 7);
        const Vec3 target{9 + 8 * std::sin(a * 0.37f), 0, 7.5f + 7 * std::cos(a * 0.61f)};
        const Vec3 from = target + Vec3{spread * std::cos(a), 0.5f + 0.7f * (i % 5), spread * std::sin(a)};
        SCOPED_TRACE(testing::Message() << "ray " << i);
        const Vec3 dir = (target - from).normalized();
        expectSameHit(d.raycast(from, dir, 25), everyTriangle(d, from, dir, 25));
        // And a wheel's short ray, tilted a little, coming down near it.
        const Vec3 wheel{target.x, d.heightAt(target.x, target.z) + 0.3f + 0.1f * (i % 4), target.z};
        const Vec3 down = Vec3{0.15f * std::sin(a * 3), -1, 0.15f * std::cos(a * 5)}.normalized();
        const float reach = 0.3f + 0.15f * (i % 5);
        expectSameHit(d.raycast(wheel, down, reach), everyTriangle(d, wheel, down, reach));
    }
}

// A shape the plain search tests, where the world holds it.
struct Shape {
    const Collider* collider;
    Vec3 at;
    Quat turn;
};

std::optional<ShapeRayHit> rayShape(const Collider& c, Vec3 from, Vec3 dir, float length) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return rayBox(from, dir, box->size() * 0.5f, length);
    if (auto* ball = dynamic_cast<const SphereCollider*>(&c)) return raySphere(from, dir, ball->radius(), length);
    if (auto* pill = dynamic_cast<const CapsuleCollider*>(&c))
        return rayCapsule(from, dir, pill->radius(), pill->height() / 2 - pill->radius(), length);
    const TerrainData& d = static_cast<const TerrainCollider&>(c).terrain()->terrainData();
    if (auto hit = nearest(everyTriangle(d, from, dir, length), std::nullopt)) return ShapeRayHit{hit->distance, hit->normal};
    return std::nullopt;
}

// The nearest shape on the mask; the first made on a tie.
std::optional<RayHit> plainSearch(const std::vector<Shape>& shapes, Vec3 from, Vec3 dir, float length, uint32_t mask) {
    std::optional<RayHit> best;
    for (const Shape& s : shapes) {
        if (!(mask >> s.collider->object().layer() & 1u)) continue;
        const Quat back = s.turn.inverse();
        auto hit = rayShape(*s.collider, back * (from - s.at), back * dir, length);
        if (!hit || (best && best->distance <= hit->distance)) continue;
        best = RayHit{const_cast<Collider*>(s.collider), from + dir * hit->distance, s.turn * hit->normal, hit->distance};
    }
    return best;
}

// A town's worth of shapes: ground, crates plain and turned, a wall, a ball, a pill, a cart on
// rails (a moving body of two boxes, one turned) and a crate on a layer the rays leave out.
struct Town {
    World world;
    std::vector<Shape> shapes;
    SceneObject* cart = nullptr;

    Town() {
        SceneObject& ground = world.create("ground");
        ground.transform().setPosition({-15, 0, -15});
        TerrainData& d = ground.add<Terrain>(20, 20, 1.5f).terrainData();
        for (int z = 0; z <= 20; ++z)
            for (int x = 0; x <= 20; ++x) d.setHeight(x, z, 0.6f * std::sin(0.7f * x) * std::cos(0.5f * z) - 0.5f);
        ground.add<TerrainCollider>();
        box("crate", {0, 1.5f, 0}, {}, {2, 2, 2});
        box("turned", {5, 1, 3}, {20, 30, 0}, {3, 1, 1});
        box("wall", {-6, 2, 0}, {}, {0.2f, 4, 8});
        box("neighbour", {0, 3.5f, 0}, {}, {2, 2, 2});  // on the crate, sharing its top face
        place("ball", {3, 1.2f, -4}, {}).add<SphereCollider>(0.7f);
        place("pill", {-3, 1, 5}, {}).add<CapsuleCollider>(0.4f, 2);
        box("hidden", {2, 1, 8}, {}, {2, 2, 2}).setLayer(7);
        cart = &box("cart", {8, 1, -6}, {}, {1, 1, 1});
        SceneObject& arm = world.create("arm", cart);
        arm.transform().setLocalPosition({0, 1, 1});
        arm.transform().setLocalRotation(Quat::euler(0, 45, 0));
        arm.add<BoxCollider>(Vec3{0.5f, 0.5f, 2});
        auto& rb = cart->add<RigidBody>();
        rb.isKinematic = true;
        world.frame(kStep);
        // Read back where each shape stands, in the order they were made.
        for (const char* name : {"ground", "crate", "turned", "wall", "neighbour", "ball", "pill", "hidden", "cart"}) {
            SceneObject* o = world.find(name);
            shapes.push_back({o->get<Collider>(), o->transform().position(), o->transform().rotation()});
        }
        shapes.push_back({arm.get<Collider>(), arm.transform().position(), arm.transform().rotation()});
    }
    SceneObject& place(const char* name, Vec3 at, Vec3 angles) {
        SceneObject& o = world.create(name);
        o.transform().setPosition(at);
        o.transform().setAngles(angles);
        return o;
    }
    SceneObject& box(const char* name, Vec3 at, Vec3 angles, Vec3 size) {
        SceneObject& o = place(name, at, angles);
        o.add<BoxCollider>(size);
        return o;
    }
};

TEST(RayTable, WorldRaysFindWhatAPlainSearchFinds) {
    Town town;
    const uint32_t seen = ~(1u << 7);
    const Ray rays[] = {
        {"down onto the ground", {-9.2f, 5, 7.7f}, {0, -1, 0}, 10},
        {"a wheel's short ray onto the ground", {-9.2f, 0.2f, 7.7f}, {0.05f, -1, 0.02f}, 0.75f},
        {"down onto the crate", {0.3f, 8, -0.4f}, {0, -1, 0}, 10},
        {"from inside the neighbour down onto the crate", {0.3f, 3.5f, -0.4f}, {0, -1, 0}, 10},
        {"across the crate", {-4, 1.5f, 0.2f}, {1, 0, 0}, 20},
        {"across the turned box", {0, 1, 3.1f}, {1, 0, 0.05f}, 20},
        {"at the ball", {3, 1.2f, 4}, {0, 0, -1}, 20},
        {"at the pill's cap", {-3, 6, 5}, {0, -1, 0}, 20},
        {"at the pill's side", {-8, 1.1f, 5.1f}, {1, 0, 0}, 20},
        {"through the wall", {-12, 2, 1}, {1, 0, 0.1f}, 30},
        {"sliding along the wall's face", {-5.9f, 2, -10}, {0, 0, 1}, 30},
        {"grazing the crate's corner", {-3, 2.5f, -3}, {1, 0, 1}, 20},
        {"from inside the crate on to the ball", {0, 1.5f, 0}, {3, -0.3f, -4}, 20},
        {"at the cart", {8, 1, -12}, {0, 0, 1}, 20},
        {"at the cart's turned arm", {2, 2, -5}, {1, 0, 0}, 20},
        {"past the hidden crate", {2, 1, 14}, {0, 0, -1}, 20},
        {"long across the town", {-14, 1.2f, -14}, {1, 0.01f, 1}, 1e30f},
        {"NaN length", {0.3f, 8, -0.4f}, {0, -1, 0}, kNaN},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.what);
        const Vec3 dir = r.to.normalized();
        auto got = town.world.physics().raycast(r.from, r.to, r.length, seen);
        auto want = plainSearch(town.shapes, r.from, dir, std::isnan(r.length) ? 0 : std::fmin(r.length, 1e5f), seen);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (!got) continue;
        EXPECT_EQ(got->collider->object().name(), want->collider->object().name());
        EXPECT_NEAR(got->distance, want->distance, tolerance(want->distance));
        EXPECT_NEAR((got->normal - want->normal).length(), 0, 1e-3f);
    }
}

// Once the cart has moved, rays find it where it went, also when the first ray after the move
// was on layers that leave it out (its box for rays is then found by the next one).
TEST(RayTable, RaysFindAMovedBodyWhereItWent) {
    Town town;
    town.cart->transform().setPosition({-8, 1, 8});
    town.world.frame(kStep);
    EXPECT_FALSE(town.world.physics().raycast({-8, 1, 14}, {0, 0, -1}, 20, 1u << 7));
    auto hit = town.world.physics().raycast({-8, 1, 14}, {0, 0, -1}, 20, 1u << 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "cart");
    EXPECT_NEAR(hit->distance, 5.5f, tolerance(5.5f));
    auto left = town.world.physics().raycast({8, 1, -12}, {0, 0, 1}, 20, 1u << 0);
    EXPECT_TRUE(!left || left->collider->object().name() != "cart");
}

void expectSameBits(const std::optional<RayHit>& got, const std::optional<RayHit>& want) {
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got) return;
    EXPECT_EQ(got->collider, want->collider);
    EXPECT_EQ(got->distance, want->distance);
    EXPECT_EQ(got->point, want->point);
    EXPECT_EQ(got->normal, want->normal);
}

// Rays cast together, as the follow camera casts its three, find to the bit what each finds
// alone: side by side across walls and crates, one from nowhere among them, more than are cast
// at once, and on layers that leave the cart's body or the ground out.
TEST(RayTable, RaysCastTogetherFindWhatEachFindsAlone) {
    Town town;
    const uint32_t masks[] = {~(1u << 7), 1u << 0, 1u << 7};
    for (int i = 0; i < 60; ++i) {
        const float a = i * 2.39996f;
        const Vec3 at{12 * std::sin(a * 0.37f), 0.5f + 0.4f * (i % 6), 12 * std::cos(a * 0.61f)};
        const Vec3 dir{std::cos(a), 0.3f * std::sin(a * 3) - (i % 3 == 0 ? 0.6f : 0), std::sin(a)};
        const Vec3 across = Vec3{-dir.z, 0, dir.x}.normalized() * 0.25f;
        std::vector<Vec3> from;
        for (int k = -2; k <= 2; ++k) from.push_back(at + across * float(k));
        if (i % 4 == 1) from[1] = {kNaN, 1, 1};
        for (uint32_t mask : masks) {
            SCOPED_TRACE(testing::Message() << "ray " << i << " mask " << mask);
            std::vector<std::optional<RayHit>> hits(from.size(), RayHit{});
            const float length = 4.0f + (i % 5) * 5;
            town.world.physics().raycasts(from, dir, length, mask, hits);
            for (size_t k = 0; k < from.size(); ++k) expectSameBits(hits[k], town.world.physics().raycast(from[k], dir, length, mask));
        }
    }
}

}  // namespace
