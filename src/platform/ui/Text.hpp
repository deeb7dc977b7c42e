#pragma once
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Shape.hpp"

namespace zb {

// A line or block of UTF-8 text on a canvas, in DejaVu Sans.
class Text : public Behaviour {
public:
    enum class Align { Left, Centre, Right };
    std::string text;
    float fontSize = 28;  // reference-canvas units
    Colour color{0, 0, 0, 1};
    Align align = Align::Centre;
};

}  // namespace zb
