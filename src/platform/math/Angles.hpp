#pragma once
#include <cmath>
#include <limits>

namespace zb {

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Angle in 0..360.
inline float wrap360(float degrees) {
    if (degrees >= 0 && degrees < 360.0f) return degrees;  // as the remainder would be
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// Shortest signed difference from `from` to `to`, in -180..180.
inline float deltaAngle(float from, float to) {
    float d = wrap360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

// Critically damped spring towards `target` (the game-programming standard form); `velocity`
// carries the state between calls. A zero step leaves everything as it is.
float damp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());

// As damp, but the difference is taken the shorter way round the circle.
float dampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace zb
