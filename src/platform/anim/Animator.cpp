/*
 * Stores flags and floats by name and works out clip fades from the clock. crossFade records when
 * a fade began and how long it lasts, and blend derives the share when asked, so no per-frame
 * update is needed.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace zb {

void Animator::setBool(const std::string& name, bool value) {
    // A new flag counts as a change even when it is false; setting the same value again does not.
    auto [it, added] = bools_.try_emplace(name, value);
    if (!added && it->second == value) return;
    it->second = value;
    ++boolChanges_;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const bool* Animator::findBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it == bools_.end() ? nullptr : &it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::crossFade(const std::string& clip, float duration) {
    if (clip == clip_) return;  // already playing or fading to it: the fade goes on
    previous_ = clip_;
    clip_ = clip;
    fadeStart_ = world().time().time;
    // A negative duration becomes 0, which blend answers with 1 before it can divide.
    fadeDuration_ = std::max(0.0f, duration);
}

float Animator::blend() const {
    if (fadeDuration_ <= 0) return 1;
    // Half a second into a two-second fade gives 0.25.
    double t = (world().time().time - fadeStart_) / fadeDuration_;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace zb
