#pragma once
#include "platform/core/Shape.hpp"
#include "platform/ui/Texture.hpp"

namespace zb {

// Paints simple filled shapes into a picture, smoothed at their edges: enough to draw icons in
// code. Coordinates are in pixels of the picture, origin top left; later shapes cover earlier.
class Brush {
public:
    Brush(int width, int height);
    // A box with rounded corners; a radius of half the shorter side makes a pill.
    Brush& box(float x, float y, float w, float h, float radius, Colour colour);
    Brush& disc(float cx, float cy, float radius, Colour colour);
    // A ring between two radii, from `fromDegrees` to `toDegrees` (0 at the top, clockwise).
    Brush& ring(float cx, float cy, float inner, float outer, Colour colour, float fromDegrees = 0,
                float toDegrees = 360);
    // A filled triangle.
    Brush& triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour colour);
    Texture done() { return std::move(picture_); }

private:
    // The part of the picture a shape can touch, in pixels; only its pixels are visited.
    struct Bounds {
        float x0, y0, x1, y1;
    };
    static Bounds arcBounds(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees);
    template <class Distance>
    void fill(Bounds bounds, Distance signedDistance, Colour colour);
    void blend(int x, int y, Colour colour, float coverage);

    Texture picture_;
};

}  // namespace zb
