/*
 * Plain value arithmetic on three floats: the compound assignments reuse the binary operators, and
 * length, distance and normalising all come down to dot.
 */
#pragma once
#include <cmath>

namespace zb {

// World-space vector: Y up, +Z forward, +X right; lengths in metres.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison by component, with no tolerance; Quat's look functions rely on it to
    // recognise the exact zero that normalized() returns.
    constexpr bool operator==(const Vec3&) const = default;
    // No range check: an index other than 0 or 1 reads z.
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // The order matters: up cross forward gives right (1, 0, 0), as Quat::lookAlong needs, and
    // swapping them gives (-1, 0, 0).
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        float len = length();
        // Too short to have a direction, or a NaN length, gives zero instead of a division, so
        // callers can test for it.
        return len > 1e-6f ? *this / len : zero();
    }
    // Unlike Quat::nlerp, t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace zb
