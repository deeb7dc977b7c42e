#pragma once
#include "platform/audio/SoundClip.hpp"
#include "platform/core/Component.hpp"

namespace zb {

// Plays clips from its object: each play goes through the world's Audio (traced, and heard on
// the desktop).
class SoundSource : public Component {
public:
    float volume = 1;
    void playOnce(const SoundClip& clip, float volumeScale = 1);
};

}  // namespace zb
