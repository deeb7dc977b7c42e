#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/Audio.hpp"

struct Mix_Chunk;

namespace zb::desktop {

// Plays clips from <assets>/sounds/<name>.wav through SDL2_mixer. The device opens on a thread
// of its own, so the first frame does not wait for a missing device to be probed; a clip played
// before it is open is not heard. With no sound device it says once that the game plays
// silently, and plays nothing; the sound system's own complaints stay off the terminal.
class MixerAudio : public AudioOut {
public:
    static std::unique_ptr<MixerAudio> open(std::string soundsDir);
    ~MixerAudio() override;
    void play(const std::string& clip, float volume) override;

private:
    explicit MixerAudio(std::string soundsDir);
    void openDevice();
    Mix_Chunk* chunk(const std::string& clip);

    std::string dir_;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file is missing, said once
    std::atomic<bool> ready_{false};
    std::thread opener_;
};

}  // namespace zb::desktop
