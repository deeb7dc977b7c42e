// What the boxes hide, against a brute-force trace of every pixel: a triangle called hidden has a
// box before it at each pixel it covers (one drawn there, not cut open by the near plane, nor
// mirrored), and wherever a triangle does show, the shown pixels take it in. Scenes: a room seen
// from within, boxes around the eye and across the near plane, mirrored boxes, random clutter.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "app/desktop/TerrainOcclusion.hpp"

namespace {

using zb::Quat;
using zb::Vec3;
using zb::desktop::Instance;
using zb::desktop::Mat4;
using zb::desktop::TerrainOcclusion;

constexpr int kWidth = 160, kHeight = 128;

struct Box {
    Vec3 centre;
    Quat rotation;
    Vec3 size;  // a negative side mirrors it
    Mat4 model() const { return Mat4::trs(centre, rotation, size); }
    bool mirrored() const { return size.x * size.y * size.z < 0; }
};

struct Scene {
    const char* name;
    Vec3 eye;
    Vec3 angles;
    std::vector<Box> boxes;
    int leastHidden;  // of the ground's triangles on screen, or none at all
};

using Point = std::array<double, 3>;

Point sub(Point a, Point b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(Point a, Point b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(Point a, Point b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
Point toPoint(Vec3 v) { return {v.x, v.y, v.z}; }

// The inverse by cofactors, column-major like Mat4.
std::array<double, 16> inverse(const Mat4& m) {
    std::array<double, 16> a{}, inv{};
    for (size_t k = 0; k < 16; ++k) a[k] = m.m[k];
    auto at = [&](int r, int c) { return a[size_t(c * 4 + r)]; };
    auto minor = [&](int skipRow, int skipCol) {
        double s[3][3];
        for (int r = 0, i = 0; r < 4; ++r) {
            if (r == skipRow) continue;
            for (int c = 0, j = 0; c < 4; ++c)
                if (c != skipCol) s[i][j++] = at(r, c);
            ++i;
        }
        return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
               s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
    };
    double det = 0;
    for (int c = 0; c < 4; ++c) det += ((c % 2) ? -1 : 1) * at(0, c) * minor(0, c);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv[size_t(r * 4 + c)] = (((r + c) % 2) ? -1 : 1) * minor(r, c) / det;  // transposed
    return inv;
}

// A pixel's ray from the near plane to the far one, and the depth of a point on it.
struct Tracer {
    Mat4 viewProj;
    std::array<double, 16> toWorld;

    Point unproject(double x, double y, double z) const {
        double h[4] = {};
        for (int r = 0; r < 4; ++r)
            h[r] = toWorld[size_t(r)] * x + toWorld[size_t(4 + r)] * y + toWorld[size_t(8 + r)] * z + toWorld[size_t(12 + r)];
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
    double depth(Point p) const {
        auto row = [&](int r) { return viewProj.at(r, 0) * p[0] + viewProj.at(r, 1) * p[1] + viewProj.at(r, 2) * p[2] + viewProj.at(r, 3); };
        return row(2) / row(3);
    }
    // The box's front face at the ray, drawn only when the ray meets it past the near plane.
    std::optional<double> boxDepth(const Box& b, Point from, Point to) const {
        if (b.mirrored()) return std::nullopt;
        double in = 0, out = 1;
        const Vec3 axes[3] = {b.rotation * Vec3::right(), b.rotation * Vec3::up(), b.rotation * Vec3::forward()};
        const double half[3] = {b.size.x / 2, b.size.y / 2, b.size.z / 2};
        for (int k = 0; k < 3; ++k) {
            const Point u = toPoint(axes[k]);
            const double o = dot(sub(from, toPoint(b.centre)), u), d = dot(sub(to, from), u);
            if (std::fabs(d) < 1e-15) {
                if (std::fabs(o) > half[k]) return std::nullopt;
                continue;
            }
            double t0 = (-half[k] - o) / d, t1 = (half[k] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            in = std::max(in, t0), out = std::min(out, t1);
        }
        if (in <= 0 || in > out) return std::nullopt;
        return depth({from[0] + in * (to[0] - from[0]), from[1] + in * (to[1] - from[1]), from[2] + in * (to[2] - from[2])});
    }
    std::optional<double> triangleDepth(const std::array<Point, 3>& t, Point from, Point to) const {
        const Point d = sub(to, from), e1 = sub(t[1], t[0]), e2 = sub(t[2], t[0]), p = cross(d, e2);
        const double det = dot(e1, p);
        if (std::fabs(det) < 1e-15) return std::nullopt;
        const Point s = sub(from, t[0]), q = cross(s, e1);
        const double u = dot(s, p) / det, v = dot(d, q) / det, at = dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || at < 0 || at > 1) return std::nullopt;
        return depth({from[0] + at * d[0], from[1] + at * d[1], from[2] + at * d[2]});
    }
};

// Ground triangles over 24 m square in 2 m cells at height 0, a gentle rise to the north.
std::vector<std::array<Point, 3>> ground() {
    std::vector<std::array<Point, 3>> out;
    auto at = [](int x, int z) { return Point{x * 2.0 - 12, z > 8 ? (z - 8) * 0.5 : 0.0, z * 2.0 - 12}; };
    for (int z = 0; z < 12; ++z)
        for (int x = 0; x < 12; ++x) {
            out.push_back({at(x, z), at(x, z + 1), at(x + 1, z)});
            out.push_back({at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return out;
}

std::vector<Box> room() {
    return {
        {{0, 0.02f, 0}, Quat::identity(), {8.3f, 0.04f, 8.3f}},   // the floor, 4 cm over the ground
        {{0, 1.5f, 4}, Quat::identity(), {8, 3, 0.3f}},         // walls
        {{-4, 1.5f, 0}, Quat::identity(), {0.3f, 3, 8}},
        {{4, 1.5f, 0}, Quat::identity(), {0.3f, 3, 8}},
        {{0, 1.5f, -4}, Quat::identity(), {8, 3, 0.3f}},
    };
}

std::vector<Box> clutter(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-8, 8), size(0.05f, 5), turn(-180, 180);
    std::vector<Box> out;
    for (int k = 0; k < 8; ++k) {
        Vec3 s{size(rng), size(rng), size(rng)};
        if (k == 7) s.y = -s.y;
        out.push_back({{place(rng), size(rng) * 0.3f, place(rng)}, Quat::euler(turn(rng) / 8, turn(rng), 0), s});
    }
    return out;
}

std::vector<Scene> scenes() {
    std::vector<Scene> out = {
        {"room from within", {0, 1.6f, -3}, {25, 0, 0}, room(), 30},
        {"room, looking at a corner", {2, 2.5f, 2}, {40, -135, 0}, room(), 40},
        {"a box round the eye hides nothing", {0, 2, 0}, {30, 0, 0}, {{{0, 2, 0}, Quat::identity(), {3, 3, 3}}}, 0},
        {"a floor under the eye runs behind it", {0, 1, 0}, {10, 20, 0}, {{{0, 0.05f, 0}, Quat::identity(), {40, 0.1f, 40}}}, 10},
        {"a wall across the near plane", {0, 1.5f, 0}, {15, 0, 0}, {{{0.3f, 1.5f, 3}, Quat::euler(0, 80, 0), {10, 3, 0.2f}}}, 10},
        // The box's edge just through the near plane cuts it open in a strip two pixels wide
        // between the tiles' corners, and the ground behind shows through.
        {"a box's edge through the near plane", {0, 1.6f, 0}, {0, 0, 0}, {{{0.00722f, 1, 0.805f}, Quat::euler(0, 45, 0), {1, 4, 1}}}, 10},
        {"a slab just under the ground hides none of it", {0, 1.6f, -3}, {25, 0, 0}, {{{0, -0.06f, 0}, Quat::identity(), {20, 0.1f, 20}}}, 0},
        {"a mirrored floor hides nothing", {0, 1.6f, -3}, {25, 0, 0}, {{{0, 0.02f, 0}, Quat::identity(), {8.3f, -0.04f, 8.3f}}}, 0},
    };
    for (unsigned seed = 1; seed <= 4; ++seed) out.push_back({"clutter", {0, 4, -10}, {20, 0, 0}, clutter(seed), 1});
    return out;
}

TEST(TerrainOcclusion, HidesOnlyWhatEveryPixelHasABoxBeforeAndShowsTheRest) {
    const auto triangles = ground();
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const Mat4 viewProj = Mat4::perspective(60, float(kWidth) / kHeight, 0.1f, 1000) *
                              Mat4::viewFromPose(scene.eye, Quat::euler(scene.angles));
        std::vector<Instance> instances;
        for (const Box& b : scene.boxes) instances.push_back({b.model(), b.model().normalMatrix(), {1, 1, 1, 1}});
        TerrainOcclusion occlusion, bare;
        occlusion.build(instances, viewProj, kWidth, kHeight);
        bare.build({}, viewProj, kWidth, kHeight);
        std::vector<bool> hidden;
        int offScreen = 0;
        for (const auto& t : triangles) {
            auto project = [&](Point p) { return TerrainOcclusion::project(viewProj, p[0], p[1], p[2]); };
            hidden.push_back(occlusion.cull(project(t[0]), project(t[1]), project(t[2])));
            offScreen += bare.cull(project(t[0]), project(t[1]), project(t[2]));
        }
        const auto shown = occlusion.shownPixels();
        const Tracer tracer{viewProj, inverse(viewProj)};
        int hiddenCount = 0, wrong = 0, unshown = 0;
        for (size_t k = 0; k < triangles.size(); ++k) {
            hiddenCount += hidden[k];
            for (int py = 0; py < kHeight; ++py)
                for (int px = 0; px < kWidth; ++px) {
                    const double x = (px + 0.5) / kWidth * 2 - 1, y = (py + 0.5) / kHeight * 2 - 1;
                    const Point from = tracer.unproject(x, y, -1), to = tracer.unproject(x, y, 1);
                    const std::optional<double> t = tracer.triangleDepth(triangles[k], from, to);
                    if (!t) continue;
                    double nearest = 2;
                    for (const Box& b : scene.boxes) nearest = std::min(nearest, tracer.boxDepth(b, from, to).value_or(2));
                    if (hidden[k]) {
                        wrong += !(nearest < *t);
                    } else if (*t < nearest) {
                        unshown += !shown || px < shown->x || py < shown->y || px >= shown->x + shown->width ||
                                   py >= shown->y + shown->height;
                    }
                }
        }
        EXPECT_EQ(wrong, 0) << "pixels of triangles called hidden that show";
        EXPECT_EQ(unshown, 0) << "pixels of triangles that show outside the shown pixels";
        // Off screen is hidden anyway; the boxes hide more, or nothing.
        const int byBoxes = hiddenCount - offScreen;
        if (scene.leastHidden) {
            EXPECT_GE(byBoxes, scene.leastHidden);
        } else {
            EXPECT_EQ(byBoxes, 0);
        }
    }
}

// With no boxes all is shown that is on screen; what lies behind the eye or off the viewport
// makes no fragments and counts as hidden.
TEST(TerrainOcclusion, WithoutBoxesShowsWhatIsOnScreen) {
    const Mat4 viewProj = Mat4::perspective(60, float(kWidth) / kHeight, 0.1f, 1000) *
                          Mat4::viewFromPose({0, 2, 0}, Quat::identity());
    TerrainOcclusion occlusion;
    occlusion.build({}, viewProj, kWidth, kHeight);
    EXPECT_FALSE(occlusion.shownPixels());
    auto p = [&](double x, double y, double z) { return TerrainOcclusion::project(viewProj, x, y, z); };
    EXPECT_TRUE(occlusion.cull(p(-1, 0, -5), p(1, 0, -5), p(0, 0, -6))) << "behind the eye";
    EXPECT_FALSE(occlusion.shownPixels());
    EXPECT_TRUE(occlusion.cull(p(100, 0, 5), p(101, 0, 5), p(100, 0, 6))) << "far off to the side";
    EXPECT_FALSE(occlusion.cull(p(-1, 0, 5), p(1, 0, 5), p(0, 0, 6)));
    const auto shown = occlusion.shownPixels();
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->width, 0);
    EXPECT_LT(shown->y + shown->height, kHeight / 2 + TerrainOcclusion::kTilePixels) << "ground below the eye is low on screen";
}

}  // namespace
