#pragma once
#include <cstdint>

#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

// The guide arrow: turns every frame to face the next destination, the route checkpoint, else
// the parking bay, else the other bay; with none left it hides itself for good. The targets are
// those shown when the scene starts.
class Arrow : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> CheckPoint;
    zb::Ref<zb::SceneObject> park;
    zb::Ref<zb::SceneObject> finishLine;
    zb::Ref<zb::SceneObject> otherpark;
    zb::Ref<zb::SceneObject> otherfinishLine;

    void onStart() override;
    void onFrame() override;

private:
    zb::SceneObject* target() const;

    // What the last turn faced, and the revisions of both poses right after it.
    zb::Ref<zb::SceneObject> aimed_;
    uint64_t aimRevision_ = 0;
    uint64_t ownRevision_ = 0;
};
