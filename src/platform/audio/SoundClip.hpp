#pragma once
#include <string>

namespace zb {

// A sound the game can play, by name: the front-end maps the name to a file in assets/sounds.
struct SoundClip {
    std::string name;
    bool empty() const { return name.empty(); }
};

}  // namespace zb
