#pragma once
#include <array>
#include <cmath>

#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

namespace zb::desktop {

// Column-major 4 × 4 matrix, as OpenGL reads it.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x, r.at(1, 1) = s.y, r.at(2, 2) = s.z;
        return r;
    }
    // Built from where the rotation sends each axis, so it holds whatever the quaternion's convention.
    static Mat4 rotation(Quat q) {
        Mat4 r;
        Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
        for (int c = 0; c < 3; ++c) r.at(0, c) = axes[c].x, r.at(1, c) = axes[c].y, r.at(2, c) = axes[c].z;
        return r;
    }
    static Mat4 rotationX(float degrees) { return rotation(Quat::angleAxis(degrees, Vec3::right())); }
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scale(s); }
    // OpenGL clip space from an eye space looking down −Z.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        Mat4 r;
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        r.at(3, 2) = -1;
        return r;
    }
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ = -1, float farZ = 1) {
        Mat4 r;
        r.at(0, 0) = 2 / (right - left);
        r.at(1, 1) = 2 / (top - bottom);
        r.at(2, 2) = -2 / (farZ - nearZ);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    // The engine looks along +Z in a left-handed space, OpenGL along −Z in a right-handed one:
    // the view mirrors Z. `pose` is the camera's world pose without scale.
    static Mat4 viewFromPose(Vec3 position, Quat rotation) {
        Quat inv = rotation.inverse();
        Mat4 r = Mat4::rotation(inv) * translation(-position);
        for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
        return r;
    }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }
    Vec3 origin() const { return column(3); }

    // Inverse transpose of the upper 3 × 3 (for normals), columns packed as 3 × vec4.
    std::array<float, 12> normalMatrix() const {
        Vec3 a = column(0), b = column(1), c = column(2);
        Vec3 r0 = b.cross(c), r1 = c.cross(a), r2 = a.cross(b);
        float det = a.dot(r0);
        float inv = std::fabs(det) > 1e-12f ? 1 / det : 0;
        // inverse = [r0; r1; r2] / det as rows, so its transpose has them as columns.
        return {r0.x * inv, r0.y * inv, r0.z * inv, 0, r1.x * inv, r1.y * inv, r1.z * inv, 0,
                r2.x * inv, r2.y * inv, r2.z * inv, 0};
    }
};

}  // namespace zb::desktop
