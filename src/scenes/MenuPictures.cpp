// The menus' pictures, drawn in code: level tiles open and locked, a coin, a video badge.
#include "platform/ui/Brush.hpp"
#include "platform/ui/Pictures.hpp"

namespace {

using zb::Brush;
using zb::Colour;

constexpr int kTile = 128;
constexpr Colour kShadow{0, 0, 0, 0.25f};

// A tile with a darker rim and a lighter top, the look every level tile shares.
Brush tile(Colour rim, Colour face, Colour shine) {
    Brush b(kTile, kTile);
    b.box(4, 8, 120, 120, 26, kShadow);
    b.box(2, 2, 120, 120, 26, rim);
    b.box(8, 8, 108, 108, 21, face);
    b.box(14, 12, 96, 40, 16, shine);
    return b;
}

zb::Texture levelIcon() {
    Brush b = tile({0.85f, 0.47f, 0.05f, 1}, {0.99f, 0.73f, 0.16f, 1}, {1, 0.84f, 0.42f, 1});
    // Three stars' worth of dots along the bottom: a level to play.
    for (float x : {40.0f, 62.0f, 84.0f}) b.disc(x, 98, 7, {1, 1, 1, 0.9f});
    return b.done();
}

zb::Texture lockIcon() {
    Brush b = tile({0.2f, 0.22f, 0.28f, 1}, {0.36f, 0.39f, 0.47f, 1}, {0.45f, 0.48f, 0.56f, 1});
    const Colour metal{0.8f, 0.82f, 0.86f, 1}, body{0.95f, 0.76f, 0.25f, 1};
    // Shackle: the top half of a ring with its two legs, over the padlock's body.
    b.ring(62, 82, 9, 15, metal, 270, 360).ring(62, 82, 9, 15, metal, 0, 90);
    b.box(47, 81, 6, 10, 0, metal).box(71, 81, 6, 10, 0, metal);
    b.box(40, 88, 44, 30, 7, body);
    b.disc(62, 100, 4.5f, {0.3f, 0.22f, 0.05f, 1}).box(60, 101, 4, 10, 1.5f, {0.3f, 0.22f, 0.05f, 1});
    return b.done();
}

zb::Texture coin() {
    Brush b(64, 64);
    b.disc(32, 33, 30, kShadow);
    b.disc(32, 32, 30, {0.86f, 0.55f, 0.05f, 1});
    b.disc(32, 32, 25, {1, 0.78f, 0.2f, 1});
    b.ring(32, 32, 16, 19, {0.9f, 0.62f, 0.1f, 1});
    b.box(29, 20, 6, 24, 3, {0.9f, 0.62f, 0.1f, 1});
    return b.done();
}

// A screen with a play mark: "watch a video".
zb::Texture video() {
    Brush b(64, 64);
    b.box(4, 10, 56, 44, 9, {1, 1, 1, 1});
    b.triangle(26, 21, 26, 43, 44, 32, {0.85f, 0.3f, 0.2f, 1});
    return b.done();
}

const zb::Pictures::Registrar kLevelIcon{"levelIcon", levelIcon};
const zb::Pictures::Registrar kLockIcon{"lockIcon", lockIcon};
const zb::Pictures::Registrar kCoin{"coin", coin};
const zb::Pictures::Registrar kVideo{"video", video};

}  // namespace
