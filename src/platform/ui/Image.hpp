#pragma once
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Shape.hpp"

namespace zb {

// A picture on a canvas: a sprite (by name; empty is a plain rectangle) tinted by a colour,
// optionally filled only in part.
class Image : public Behaviour {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::string sprite;
    Colour color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1; NaN empties it

private:
    float fillAmount_ = 1;
};

}  // namespace zb
