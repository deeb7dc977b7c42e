#include "platform/audio/Audio.hpp"

namespace zb {

void Audio::play(const std::string& clip, float volume) {
    trace_.emit({{"type", "sound"}, {"clip", clip}, {"volume", volume}});
    if (backend_) backend_->play(clip, volume);
}

}  // namespace zb
