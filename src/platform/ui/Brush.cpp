#include "platform/ui/Brush.hpp"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {
constexpr float kPi = 3.14159265f;

float lineDistance(float px, float py, float ax, float ay, float bx, float by) {
    // Signed distance to the line through a and b; negative on its left.
    float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    return len > 0 ? ((px - ax) * dy - (py - ay) * dx) / len : 0;
}
}  // namespace

Brush::Brush(int width, int height) {
    picture_.width = std::max(width, 1);
    picture_.height = std::max(height, 1);
    picture_.rgba.assign(size_t(picture_.width) * size_t(picture_.height) * 4, 0);
}

void Brush::blend(int x, int y, Colour c, float coverage) {
    float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    if (a <= 0) return;
    uint8_t* p = &picture_.rgba[(size_t(y) * size_t(picture_.width) + size_t(x)) * 4];
    float dstA = p[3] / 255.0f, outA = a + dstA * (1 - a);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        float mixed = (src[i] * a + p[i] / 255.0f * dstA * (1 - a)) / (outA > 0 ? outA : 1);
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    p[3] = static_cast<uint8_t>(std::lround(outA * 255));
}

// Coverage of a pixel is half a pixel either side of the shape's edge, so a pixel more than one
// pixel outside the shape's bounds is never touched.
template <class Distance>
void Brush::fill(Bounds b, Distance signedDistance, Colour colour) {
    const int x0 = std::max(0, int(std::floor(b.x0)) - 1), x1 = std::min(picture_.width, int(std::ceil(b.x1)) + 1);
    const int y0 = std::max(0, int(std::floor(b.y0)) - 1), y1 = std::min(picture_.height, int(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = signedDistance(float(x) + 0.5f, float(y) + 0.5f);
            if (d < 0.5f) blend(x, y, colour, 0.5f - d);
        }
}

Brush& Brush::box(float x, float y, float w, float h, float radius, Colour colour) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2;
    fill(
        {x, y, x + w, y + h},
        [=](float px, float py) {
            float qx = std::fabs(px - cx) - (w / 2 - radius), qy = std::fabs(py - cy) - (h / 2 - radius);
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        colour);
    return *this;
}

Brush& Brush::disc(float cx, float cy, float radius, Colour colour) {
    fill({cx - radius, cy - radius, cx + radius, cy + radius},
         [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, colour);
    return *this;
}

// The box around the part of a ring between two angles (0 at the top, clockwise): its ends and
// whichever of the four extremes the arc passes.
Brush::Bounds Brush::arcBounds(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees) {
    constexpr float kFar = 1e9f;
    Bounds b{kFar, kFar, -kFar, -kFar};
    auto take = [&](float degrees) {
        const float a = degrees * kPi / 180, sx = std::sin(a), sy = -std::cos(a);
        for (float r : {inner, outer}) {
            b.x0 = std::min(b.x0, cx + r * sx), b.x1 = std::max(b.x1, cx + r * sx);
            b.y0 = std::min(b.y0, cy + r * sy), b.y1 = std::max(b.y1, cy + r * sy);
        }
    };
    take(fromDegrees);
    take(toDegrees);
    for (float quarter = 0; quarter <= 360; quarter += 90)
        if (quarter > fromDegrees && quarter < toDegrees) take(quarter);
    return b;
}

Brush& Brush::ring(float cx, float cy, float inner, float outer, Colour colour, float fromDegrees, float toDegrees) {
    fill(
        arcBounds(cx, cy, inner, outer, fromDegrees, toDegrees),
        [=](float px, float py) {
            float r = std::hypot(px - cx, py - cy);
            float radial = std::max(inner - r, r - outer);
            if (radial >= 0.5f) return radial;  // outside the band whatever the angle
            float turn = std::atan2(px - cx, cy - py) * 180 / kPi;
            if (turn < 0) turn += 360;
            if (turn < fromDegrees || turn > toDegrees) return 1.0f;
            return radial;
        },
        colour);
    return *this;
}

Brush& Brush::triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour colour) {
    // Wound either way: the sign of the area tells which side is inside.
    float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1.0f : -1.0f;
    // The half-pixel fringe runs past a sharp corner by more than a pixel: a wider margin.
    constexpr float kCornerFringe = 4;
    fill(
        {std::min({ax, bx, cx}) - kCornerFringe, std::min({ay, by, cy}) - kCornerFringe,
         std::max({ax, bx, cx}) + kCornerFringe, std::max({ay, by, cy}) + kCornerFringe},
        [=](float px, float py) {
            return std::max({s * lineDistance(px, py, ax, ay, bx, by), s * lineDistance(px, py, bx, by, cx, cy),
                             s * lineDistance(px, py, cx, cy, ax, ay)});
        },
        colour);
    return *this;
}

}  // namespace zb
