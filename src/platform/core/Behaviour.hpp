#pragma once
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"

namespace zb {

class Collider;
struct Collision;

// A component with code. The world calls its moments; a behaviour is live while it is enabled
// and its object is shown in the hierarchy.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool live() const { return live_; }

    // Starts a timed step sequence owned by this behaviour's object; its first step has already
    // run when this returns.
    SequenceHandle startSequence(Coroutine sequence);

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame();
    virtual void onLateFrame();
    // The player left the game (the window lost focus or was minimised), as a phone app is
    // sent to the background.
    virtual void onSentToBackground() {}
    virtual void onZoneEnter(Collider&) {}
    virtual void onZoneStay(Collider&) {}
    virtual void onZoneLeave(Collider&) {}
    virtual void onCollisionBegin(Collision&) {}
    virtual void onDestroy() {}

private:
    friend class World;
    uint32_t serial_ = 0;  // its place in the world's order of behaviours
    // Bits, so that a small behaviour and its data share one cache line.
    bool enabled_ : 1 = true;
    bool live_ : 1 = false;
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    // Set by the empty defaults: the frame passes leave out behaviours without a routine.
    bool framesUnused_ : 1 = false;
    bool lateFramesUnused_ : 1 = false;
    // In the world's lists of routines due each frame.
    bool framing_ : 1 = false;
    bool lateFraming_ : 1 = false;
};

}  // namespace zb
