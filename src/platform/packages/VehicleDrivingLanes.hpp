#pragma once
#include <cmath>

#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

// Vec3's arithmetic on the three lanes of one SSE vector (the fourth is spare), for the wheels'
// sums of every step. Each lane does the very operation that Vec3 does on its component, in the
// same order, so that the results are the same to the bit.
namespace zb::lanes {

using V = float __attribute__((vector_size(16)));

inline V of(Vec3 v) { return V{v.x, v.y, v.z, 0}; }
inline Vec3 vec(V v) { return {v[0], v[1], v[2]}; }

inline float dot(V a, V b) {
    const V p = a * b;
    return p[0] + p[1] + p[2];
}

inline V cross(V a, V b) {
    const V a1 = __builtin_shufflevector(a, a, 1, 2, 0, 3), a2 = __builtin_shufflevector(a, a, 2, 0, 1, 3);
    const V b1 = __builtin_shufflevector(b, b, 1, 2, 0, 3), b2 = __builtin_shufflevector(b, b, 2, 0, 1, 3);
    return a1 * b2 - a2 * b1;
}

inline float length(V v) { return std::sqrt(dot(v, v)); }

inline V normalized(V v) {
    const float len = length(v);
    return len > 1e-6f ? v / len : V{};
}

// As Quat's operator* turns a Vec3.
inline V turned(Quat q, V v) {
    const V u{q.x, q.y, q.z, 0};
    const V t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

}  // namespace zb::lanes
