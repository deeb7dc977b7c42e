/*
 * Stores how much of an image is filled, testing for NaN first because std::clamp would pass it
 * through.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace zb {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace zb
