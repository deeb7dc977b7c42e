#pragma once
#include "platform/core/Component.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Colour&) const = default;
};

// A procedural primitive the renderer draws at its object's pose, centred on it.
class Shape : public Component {
public:
    enum class Kind { Box, Cylinder, Sphere, Capsule, Plane };
    Shape() = default;
    Shape(Kind k, Vec3 s, Colour c) : kind(k), size(s), colour(c) {}
    Kind kind = Kind::Box;
    Vec3 size = Vec3::one();
    Colour colour;
    Vec3 offset{};  // from the object's origin, in its own axes
};

}  // namespace zb
