/*
 * Plays a named clip at the product of both volumes; an unnamed clip leaves no trace.
 */
#include "platform/audio/SoundSource.hpp"

#include "platform/core/World.hpp"

namespace zb {

void SoundSource::playOnce(const SoundClip& clip, float volumeScale) {
    if (clip.empty()) return;
    world().audio().play(clip.name, volume * volumeScale);
}

}  // namespace zb
