/*
 * Generates the unit primitives as interleaved vertex and index lists. A Builder gathers one mesh:
 * flat faces go in as quads, round bodies as a profile swept about Y, and caps as fans of
 * triangles. Each generator keeps the triangles counter-clockwise from outside, so a change to a
 * vertex order has to keep that winding.
 */
#include "app/desktop/Meshes.hpp"

#include <cmath>

namespace zb::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    Mesh mesh;
    uint32_t vertex(Vec3 p, Vec3 n) {
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        // Six floats make a vertex: after the first one the list holds 6, and 6 / 6 - 1 gives
        // index 0.
        return static_cast<uint32_t>(mesh.vertices.size() / 6 - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // A quad a-b-c-d counter-clockwise seen from the side its normal points to.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Each quad gets four vertices of its own, since a corner shared between faces could carry
        // only one normal and the edges would shade as if rounded.
        uint32_t i = vertex(a, n), j = vertex(b, n), k = vertex(c, n), l = vertex(d, n);
        triangle(i, j, k);
        triangle(i, k, l);
    }
};

Mesh box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{}, u{}, v{};
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            // u × v = n keeps the quad counter-clockwise from outside.
            Vec3 t = axis == 1 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            // The helper axis t must not be parallel to n, or this product would be zero; hence Z
            // for the Y faces. For the +X face, t = (0, 1, 0) gives u = (0, 0, -1) and v = (0, 1,
            // 0).
            u = t.cross(n);
            v = n.cross(u);
            Vec3 c = n * 0.5f;
            u = u * 0.5f, v = v * 0.5f;
            b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return b.mesh;
}

// A surface of revolution about Y from a profile of (radius, height, normal radius, normal y).
struct ProfilePoint {
    float r, y, nr, ny;
};
void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start from what the builder already holds, so a sweep can be added to a mesh in
    // progress.
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size() / 6);
    // One column more than there are segments: the last repeats the first at a full turn, so 20
    // segments give 21 columns and no index has to wrap round.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float cx = std::cos(a), sz = std::sin(a);
        for (const auto& p : profile) b.vertex({p.r * cx, p.y, p.r * sz}, Vec3{p.nr * cx, p.ny, p.nr * sz});
    }
    auto ring = static_cast<uint32_t>(profile.size());
    // The test i + 1 < ring also holds for an empty profile, where an unsigned ring - 1 would
    // wrap. At a pole the radius is practically 0 and one triangle of each pair collapses.
    for (int s = 0; s < segments; ++s)
        for (uint32_t i = 0; i + 1 < ring; ++i) {
            uint32_t a = first + s * ring + i, c = a + ring;
            // Profile runs bottom to top: (a, a+1, c) faces outwards with angle increasing to +Z.
            b.triangle(a, a + 1, c + 1);
            b.triangle(a, c + 1, c);
        }
}

std::vector<ProfilePoint> hemisphere(float centreY, float radius, bool top, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // Both halves run bottom to top, as revolve needs: the lower from -90 to 0 degrees, the
        // upper from 0 to 90. With 4 rings the lower half steps through -90, -67.5, -45, -22.5 and
        // 0.
        float t = top ? kPi / 2 * i / rings : -kPi / 2 + kPi / 2 * i / rings;
        out.push_back({radius * std::cos(t), centreY + radius * std::sin(t), std::cos(t), std::sin(t)});
    }
    return out;
}

void disc(Builder& b, float y, float ny, int segments) {
    uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0});
    uint32_t first = centre + 1;
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        b.vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        // Seen from above, an angle growing from +X to +Z runs clockwise, so the upward disc takes
        // its rim points in reverse.
        if (ny > 0)
            b.triangle(centre, first + s + 1, first + s);
        else
            b.triangle(centre, first + s, first + s + 1);
    }
}

// Round meshes come in two details; the coarse one is for things a few dozen pixels across.
Mesh sphere(bool coarse) {
    Builder b;
    auto profile = hemisphere(0, 0.5f, false, coarse ? 4 : 8);
    auto upper = hemisphere(0, 0.5f, true, coarse ? 4 : 8);
    // The upper half's first point is the equator that already ends the lower half, so it is
    // skipped.
    profile.insert(profile.end(), upper.begin() + 1, upper.end());
    revolve(b, profile, coarse ? 12 : 20);
    return b.mesh;
}

Mesh cylinder(bool coarse) {
    const int segments = coarse ? 12 : 20;
    Builder b;
    revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    // The caps bring their own rim vertices, because their normals point along Y and those of the
    // side point outwards.
    disc(b, 0.5f, 1, segments);
    disc(b, -0.5f, -1, segments);
    return b.mesh;
}

Mesh capsule(bool coarse) {
    Builder b;
    auto profile = hemisphere(-0.5f, 0.5f, false, coarse ? 3 : 6);
    auto upper = hemisphere(0.5f, 0.5f, true, coarse ? 3 : 6);
    // Here both equators stay: they lie at -0.5 and 0.5, and the band between them is the straight
    // side.
    profile.insert(profile.end(), upper.begin(), upper.end());
    revolve(b, profile, coarse ? 10 : 16);
    return b.mesh;
}

Mesh plane() {
    Builder b;
    b.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return b.mesh;
}

Mesh contactDisc() {
    Builder b;
    disc(b, 0, 1, 16);
    return b.mesh;
}

}  // namespace

// Has to name the same kinds that buildMesh passes `coarse` on to.
bool hasCoarseMesh(MeshKind kind) {
    return kind == MeshKind::Cylinder || kind == MeshKind::Sphere || kind == MeshKind::Capsule;
}

Mesh buildMesh(MeshKind kind, bool coarse) {
    switch (kind) {
        case MeshKind::Box: return box();
        case MeshKind::Cylinder: return cylinder(coarse);
        case MeshKind::Sphere: return sphere(coarse);
        case MeshKind::Capsule: return capsule(coarse);
        case MeshKind::Plane: return plane();
        case MeshKind::Disc: return contactDisc();
        case MeshKind::Count: break;
    }
    return {};
}

MeshKind meshKindOf(Shape::Kind kind) {
    switch (kind) {
        case Shape::Kind::Box: return MeshKind::Box;
        case Shape::Kind::Cylinder: return MeshKind::Cylinder;
        case Shape::Kind::Sphere: return MeshKind::Sphere;
        case Shape::Kind::Capsule: return MeshKind::Capsule;
        case Shape::Kind::Plane: return MeshKind::Plane;
    }
    // A kind the switch does not name is drawn as a box.
    return MeshKind::Box;
}

}  // namespace zb::desktop
