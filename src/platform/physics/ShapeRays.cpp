/*
 * Solves ray hits on a box, a sphere and a capsule in closed form, giving the entry distance and
 * outward normal. A miss, a shape behind the origin and an entry beyond maxDistance all give
 * nullopt. The capsule test reuses the sphere test for its ends.
 */
#include "platform/physics/ShapeRays.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zb {

namespace {
float axis(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
}  // namespace

// Cuts the ray by the three pairs of faces: it is inside from the latest entry to the earliest
// exit. From (-5,0,0) along +x with half sizes 1, x gives 4 and 6, so the hit is at 4 with normal
// (-1,0,0).
std::optional<ShapeRayHit> rayBox(Vec3 origin, Vec3 direction, Vec3 half, float maxDistance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        float o = axis(origin, i), d = axis(direction, i), h = axis(half, i);
        // Parallel to these faces, the ray misses if it starts outside them; otherwise they set no
        // limit, and dividing is avoided.
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
    }
    // A negative enter means the origin is inside the box or past it.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
    float side = axis(direction, enterAxis) > 0 ? -1.0f : 1.0f;
    Vec3 normal{enterAxis == 0 ? side : 0, enterAxis == 1 ? side : 0, enterAxis == 2 ? side : 0};
    return ShapeRayHit{enter, normal};
}

std::optional<ShapeRayHit> raySphere(Vec3 origin, Vec3 direction, float radius, float maxDistance) {
    // Roots of t*t + 2bt + c, which needs a unit direction. From (0,0,-5) along +z with radius 1,
    // b is -5, c is 24, disc is 1 and t is 4.
    float b = origin.dot(direction);
    float c = origin.dot(origin) - radius * radius;
    if (c < 0) return std::nullopt;  // starts inside
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return std::nullopt;
    return ShapeRayHit{t, (origin + direction * t) / radius};
}

// The capsule is a side wall and two end spheres; from outside, the first of them hit is the hit.
std::optional<ShapeRayHit> rayCapsule(Vec3 origin, Vec3 direction, float radius, float halfLength, float maxDistance) {
    Vec3 nearest{0, std::fmax(-halfLength, std::fmin(halfLength, origin.y)), 0};
    if (Vec3::distance(origin, nearest) < radius) return std::nullopt;  // starts inside
    std::optional<ShapeRayHit> best;
    auto keep = [&](std::optional<ShapeRayHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // Only the horizontal part of the direction meets the wall, so a is usually below 1 and must
    // stay in the quadratic. Near zero, the ray is vertical and only the ends can be hit.
    float a = direction.x * direction.x + direction.z * direction.z;
    if (a > 1e-12f) {
        float b = origin.x * direction.x + origin.z * direction.z;
        float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            Vec3 p = origin + direction * t;
            // Beyond halfLength the point lies on the endless cylinder, not the capsule, so the
            // end spheres decide.
            if (t >= 0 && t <= maxDistance && std::fabs(p.y) <= halfLength)
                keep(ShapeRayHit{t, Vec3{p.x, 0, p.z} / radius});
        }
    }
    for (float end : {-halfLength, halfLength}) {
        Vec3 cap{0, end, 0};
        if (auto hit = raySphere(origin - cap, direction, radius, maxDistance)) keep(hit);
    }
    return best;
}

}  // namespace zb
