#include "app/desktop/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace zb::desktop {
namespace {

constexpr int kChannels = 16;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string soundsDir) {
    if (!openDevice()) {
        std::cerr << "zembrook: no sound device (" << SDL_GetError() << "); playing silently\n";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice()) return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundsDir)));
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    // Clip names come from scenes; keep them to a plain file name inside the sounds folder.
    bool plain = !clip.empty() && clip.find('/') == std::string::npos && clip.find("..") == std::string::npos;
    Mix_Chunk* c = plain ? Mix_LoadWAV((dir_ + "/" + clip + ".wav").c_str()) : nullptr;
    if (!c) std::cerr << "zembrook: no sound \"" << clip << "\" in " << dir_ << '\n';
    chunks_[clip] = c;
    return c;
}

void MixerAudio::play(const std::string& clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace zb::desktop
