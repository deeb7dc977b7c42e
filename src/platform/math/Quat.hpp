#pragma once
#include <cmath>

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
    // The same for a forward of length 1 (one a caller has normalised already).
    static Quat lookAlong(Vec3 unitForward, Vec3 up);
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1.
    static Quat nlerp(Quat a, Quat b, float t);
    static float angle(Quat a, Quat b);

    // Euler angles (pitch, yaw, roll) in 0..360; yaw() is angles().y, for less work.
    Vec3 angles() const;
    float yaw() const;
    // These three are in the header: poses are composed and applied many times a frame.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float len = std::sqrt(dot(*this));
        return len > 1e-9f ? Quat{x / len, y / len, z / len, w / len} : identity();
    }
    float dot(Quat o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

}  // namespace zb
