#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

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

    // What a look-at turns the arrow to depends only on where it stands, where it looks and how
    // its parent is turned: while those and the rotation the last look left stay the same bit for
    // bit, looking again would change nothing. Riding the bus, the arrow's pose is then not
    // worked out a second time after each turn, as a revision read would.
    struct Look {
        zb::Vec3 from, at;
        zb::Quat parentTurn, left;
    };
    static bool sameBits(const Look& a, const Look& b);
    Look last_{};
    bool looked_ = false;
};
