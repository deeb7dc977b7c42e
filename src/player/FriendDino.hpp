#pragma once
#include <cmath>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/math/Quat.hpp"

class GameManager;

// The companion creature: walks (in levels 9 and 10 runs) towards the first "Enemy" it finds,
// attacks it within 5 units, knocks it out and hunts the next; with none left it idles, and in
// levels 5 and 10 the level is won. Animations are cross-faded clips: "Walk", "Run", "Attack",
// "Idle" on itself, "Stand Die" on its prey.
class FriendDino : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> Enemy;
    float distance = 0;
    int num = 1;
    int i = 0;
    zb::Ref<GameManager> GM;

    void FindEnemy();

    void onStart() override;
    void onFrame() override;

private:
    // A heading set, the parent's turn it was set under and the rotation it left.
    struct Facing {
        float yaw = 0;
        zb::Quat parentRotation{};
        zb::Quat rotation{};
    };
    void faceEnemy();
    zb::Quat parentRotation() const;
    static bool sameBits(const Facing& a, const Facing& b);
    void attack();
    void walk();
    void knockOut(zb::SceneObject& prey);
    zb::Coroutine dead();

    // The prey whose knock-out is under way: it runs once per prey, not once per frame.
    zb::Ref<zb::SceneObject> knockingOut_;
    bool wonLevel_ = false;  // the win is raised once, when the last prey has fallen
    Facing facing_{std::nanf(""), {}, {}};  // none set yet
};
