#pragma once
#include "platform/math/Vec3.hpp"

namespace zb {

// Unit quaternion rotation. Euler angles are degrees, applied Z, then X, then Y
// (roll, pitch, yaw); a positive pitch turns +Z downwards.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float pitch, float yaw, float roll) { return euler(Vec3{pitch, yaw, roll}); }
    // Turns +Z towards `forward` keeping `up` up.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1.
    static Quat nlerp(Quat a, Quat b, float t);
    static float angle(Quat a, Quat b);

    // Euler angles (pitch, yaw, roll) in 0..360.
    Vec3 angles() const;
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    float dot(Quat o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

}  // namespace zb
