#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.hpp"

struct Mix_Chunk;

namespace zb::desktop {

// Plays clips from <assets>/sounds/<name>.wav through SDL2_mixer. With no sound device it falls
// back to SDL's dummy driver, so the game runs (silently) on machines without a sound server.
class MixerAudio : public AudioOut {
public:
    // Null when even the dummy driver cannot open.
    static std::unique_ptr<MixerAudio> open(std::string soundsDir);
    ~MixerAudio() override;
    void play(const std::string& clip, float volume) override;

private:
    explicit MixerAudio(std::string soundsDir) : dir_(std::move(soundsDir)) {}
    Mix_Chunk* chunk(const std::string& clip);

    std::string dir_;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file is missing, said once
};

}  // namespace zb::desktop
