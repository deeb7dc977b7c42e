#include "platform/audio/Audio.hpp"

#include <cmath>

namespace zb {

void Audio::play(const std::string& clip, float volume) {
    // Traced as the decimal the game wrote (0.7, not 0.699999988...).
    const double traced = std::round(double(volume) * 1e6) / 1e6;
    trace_.emit({{"type", "sound"}, {"clip", clip}, {"volume", traced}});
    if (backend_) backend_->play(clip, volume);
}

}  // namespace zb
