#include "platform/math/Quat.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Angles.hpp"

namespace zb {

namespace {
// About an axis of length 1, which normalising would leave as it is, bit for bit.
Quat turnAbout(float degrees, Vec3 unit) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) { return turnAbout(degrees, axis.normalized()); }

// A turn of 0 is the identity exactly, so it is left out: most turns are about one axis.
Quat Quat::euler(Vec3 d) {
    Quat q = d.y != 0 ? turnAbout(d.y, Vec3::up()) : identity();
    if (d.x != 0) q = q * turnAbout(d.x, Vec3::right());
    if (d.z != 0) q = q * turnAbout(d.z, Vec3::forward());
    return q;
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    return f == Vec3::zero() ? identity() : lookAlong(f, up);
}

Quat Quat::lookAlong(Vec3 f, Vec3 up) {
    Vec3 r = up.cross(f).normalized();
    if (r == Vec3::zero()) r = Vec3::right();  // looking straight up or down
    Vec3 u = f.cross(r);
    // Columns r, u, f form the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat Quat::nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (a.dot(b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
}

float Quat::angle(Quat a, Quat b) {
    float d = std::min(std::fabs(a.dot(b)), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Vec3 Quat::angles() const {
    float m12 = 2 * (y * z - w * x);
    float pitch = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float roll = std::fabs(m12) < 0.9999f ? std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) : 0;
    return {wrap360(pitch * kRadToDeg), yaw(), wrap360(roll * kRadToDeg)};
}

float Quat::yaw() const {
    float m12 = 2 * (y * z - w * x);
    // At a gimbal lock (pitch ±90) all of the turn is put in yaw.
    float turn = std::fabs(m12) < 0.9999f ? std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y))
                                          : std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
    return wrap360(turn * kRadToDeg);
}

}  // namespace zb
