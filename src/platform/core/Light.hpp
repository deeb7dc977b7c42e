#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Shape.hpp"

namespace zb {

// A light: directional along its object's forward, or a point light at its position.
class Light : public Component {
public:
    enum class Kind { Directional, Point };
    Kind kind = Kind::Directional;
    Colour colour;
    float intensity = 1;
    float range = 10;
};

}  // namespace zb
