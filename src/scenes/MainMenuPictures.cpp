// The main menu's pictures, drawn in code: the loading tyre, the rating star, the school bus and
// a plain disc (the sun, the hills).
#include <cmath>

#include "platform/ui/Brush.hpp"
#include "platform/ui/Pictures.hpp"

namespace {

using zb::Brush;
using zb::Colour;

constexpr float kPi = 3.14159265f;

struct Point {
    float x, y;
};
// A point at `radius` from the centre, `degrees` from the top, clockwise.
Point polar(float cx, float cy, float radius, float degrees) {
    float a = degrees * kPi / 180;
    return {cx + radius * std::sin(a), cy - radius * std::cos(a)};
}

void quadrilateral(Brush& b, Point p, Point q, Point r, Point s, Colour colour) {
    b.triangle(p.x, p.y, q.x, q.y, r.x, r.y, colour).triangle(p.x, p.y, r.x, r.y, s.x, s.y, colour);
}

// A tyre from the side: treaded rubber, a silver five-spoke rim, the hub and its nuts. The tread
// blocks and the spokes show it turn.
zb::Texture tyre() {
    constexpr float c = 96;
    const Colour rubber{0.11f, 0.12f, 0.13f, 1}, wall{0.2f, 0.21f, 0.23f, 1}, silver{0.85f, 0.87f, 0.9f, 1};
    Brush b(192, 192);
    b.disc(c, c, 88, rubber);
    for (int i = 0; i < 28; ++i) b.ring(c, c, 84, 95, rubber, i * 360.0f / 28, i * 360.0f / 28 + 8);
    b.ring(c, c, 69, 77, wall);
    b.disc(c, c, 58, {0.76f, 0.78f, 0.82f, 1}).disc(c, c, 51, {0.25f, 0.26f, 0.29f, 1});
    for (int i = 0; i < 5; ++i) {
        float at = i * 72.0f;
        quadrilateral(b, polar(c, c, 14, at - 14), polar(c, c, 53, at - 5), polar(c, c, 53, at + 5),
                      polar(c, c, 14, at + 14), silver);
    }
    b.disc(c, c, 19, {0.66f, 0.69f, 0.74f, 1});
    for (int i = 0; i < 5; ++i) {
        Point nut = polar(c, c, 11, i * 72.0f + 36);
        b.disc(nut.x, nut.y, 3, {0.3f, 0.31f, 0.34f, 1});
    }
    b.disc(c, c, 5, {0.45f, 0.47f, 0.5f, 1});
    return b.done();
}

void star(Brush& b, float radius, Colour colour) {
    constexpr float c = 64, cy = 68;
    for (int i = 0; i < 5; ++i) {
        Point tip = polar(c, cy, radius, i * 72.0f);
        Point left = polar(c, cy, radius * 0.42f, i * 72.0f - 36), right = polar(c, cy, radius * 0.42f, i * 72.0f + 36);
        b.triangle(c, cy, left.x, left.y, tip.x, tip.y, colour).triangle(c, cy, tip.x, tip.y, right.x, right.y, colour);
    }
}

// A five-pointed star, gold with a darker rim.
zb::Texture ratingStar() {
    Brush b(128, 128);
    star(b, 62, {0.85f, 0.55f, 0.08f, 1});
    star(b, 52, {1, 0.8f, 0.2f, 1});
    return b.done();
}

// The school bus from the side, facing right.
zb::Texture bus() {
    const Colour dark{0.12f, 0.13f, 0.15f, 1}, glass{0.2f, 0.36f, 0.55f, 1};
    Brush b(256, 128);
    b.box(6, 12, 244, 90, 14, {1, 0.76f, 0.1f, 1});
    b.box(6, 70, 244, 7, 0, dark);
    for (int i = 0; i < 6; ++i) b.box(20.0f + i * 32, 26, 25, 32, 4, glass);
    b.box(216, 26, 24, 68, 4, glass);
    b.box(242, 80, 8, 10, 2, {1, 0.97f, 0.8f, 1});
    for (float x : {58.0f, 192.0f}) b.disc(x, 102, 22, dark).disc(x, 102, 9, {0.7f, 0.72f, 0.76f, 1});
    return b.done();
}

zb::Texture disc() {
    Brush b(128, 128);
    b.disc(64, 64, 63, {1, 1, 1, 1});
    return b.done();
}

const zb::Pictures::Registrar kTyre{"tyre", tyre};
const zb::Pictures::Registrar kStar{"star", ratingStar};
const zb::Pictures::Registrar kBus{"bus", bus};
const zb::Pictures::Registrar kDisc{"disc", disc};

}  // namespace
