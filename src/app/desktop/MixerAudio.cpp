#include "app/desktop/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <iostream>

namespace zb::desktop {
namespace {

constexpr int kChannels = 16;

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to stderr while a missing card is probed. SDL loads the same
// library later and finds the handler already set.
void quietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string soundsDir) {
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundsDir)));
}

// SDL frees a thread's error text only for threads it started itself: this one lets it go.
MixerAudio::MixerAudio(std::string soundsDir)
    : dir_(std::move(soundsDir)), opener_([this] {
          openDevice();
          SDL_TLSCleanup();
      }) {}

// Without a device the sound system is left open, unused: closing it would wait up to a tenth
// of a second for its device watcher, and the game's exit would wait on that.
void MixerAudio::openDevice() {
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::cerr << "zembrook: no sound device (" << SDL_GetError() << "); playing silently\n";
        return;
    }
    Mix_AllocateChannels(kChannels);
    ready_ = true;
}

MixerAudio::~MixerAudio() {
    opener_.join();
    if (!ready_) return;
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
    if (!ready_) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace zb::desktop
