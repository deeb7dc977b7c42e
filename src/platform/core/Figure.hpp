#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Shape.hpp"

namespace zb {

// An articulated body (body, head, arms, legs) the renderer poses from the animator on the
// same object: walk, run, idle, pick, downPick, sit, wash, cry, talk, up.
class Figure : public Component {
public:
    float height = 1.2f;
    Colour body{0.2f, 0.4f, 0.8f, 1};
    Colour skin{0.95f, 0.8f, 0.65f, 1};
    Colour legs{0.2f, 0.2f, 0.3f, 1};
};

}  // namespace zb
