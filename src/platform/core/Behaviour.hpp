#pragma once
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
    virtual void onFrame() { framesUnused_ = true; }
    virtual void onLateFrame() { lateFramesUnused_ = true; }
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
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    // Set by the empty defaults, so that the frame loop skips behaviours without a routine.
    bool framesUnused_ = false;
    bool lateFramesUnused_ = false;
};

}  // namespace zb
