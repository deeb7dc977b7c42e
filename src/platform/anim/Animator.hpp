#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Behaviour.hpp"

namespace zb {

// Drives an articulated figure: bool flags and float parameters the game sets, and named clips
// it cross-fades to. The renderer poses the figure on the same object from these.
class Animator : public Behaviour {
public:
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    const std::map<std::string, bool>& bools() const { return bools_; }
    // Where a value is kept, for code that reads or writes it every frame: a flag's place is
    // null until it is first set; asking for a slot sets it (false, 0) if it was never set.
    // Places stay valid for the animator's life, as nothing is ever taken out.
    const bool* findBool(const std::string& name) const;
    bool& boolSlot(const std::string& name) {
        boolSlotsOut_ = true;
        return bools_[name];
    }
    // How many times setBool changed or added a flag, for a reader that would rather not read
    // the flags to learn that none changed. Writes through a slot are not counted: the count
    // tells nothing once a slot was handed out.
    uint64_t boolChanges() const { return boolChanges_; }
    bool boolSlotsOut() const { return boolSlotsOut_; }
    float& floatSlot(const std::string& name) { return floats_[name]; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // Starts a fade to a clip over `duration` seconds of game time; play() switches at once.
    void crossFade(const std::string& clip, float duration);
    void play(const std::string& clip) { crossFade(clip, 0); }
    const std::string& clip() const { return clip_; }
    const std::string& previousClip() const { return previous_; }
    // 0 at the start of a fade, 1 once the clip has fully taken over.
    float blend() const;
    float speed = 1;

private:
    std::map<std::string, bool> bools_;
    uint64_t boolChanges_ = 0;
    bool boolSlotsOut_ = false;
    std::map<std::string, float> floats_;
    std::string clip_, previous_;
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace zb
