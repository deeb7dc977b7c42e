#pragma once
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/SceneObject.hpp"

class GameManager;
class VehicleCamera;

// The mission logic on every body the player steers (the child, the driver, the bus): the
// zones it enters, stays in and leaves, and what it bumps into, move the level on and raise the
// level director's win or damage.
class Person : public zb::Behaviour {
public:
    using ObjectRef = zb::Ref<zb::SceneObject>;

    zb::Ref<zb::Animator> anim;
    zb::Ref<GameManager> GM;
    bool Front = false;
    bool Back = false;

    void onStart() override;
    void onZoneEnter(zb::Collider& zone) override;
    void onZoneStay(zb::Collider& zone) override;
    void onZoneLeave(zb::Collider& zone) override;
    void onCollisionBegin(zb::Collision& collision) override;

    // Timed step sequences.
    zb::Coroutine waitcorotuine(ObjectRef zone);
    zb::Coroutine carSit();
    zb::Coroutine KidPick();
    zb::Coroutine bagPick(ObjectRef zone);
    zb::Coroutine bookPick(ObjectRef zone);
    zb::Coroutine BusClean(ObjectRef zone);
    zb::Coroutine detect();
    zb::Coroutine LevelUp();

private:
    // One branch of the entry dispatch each.
    void raiseDamage();
    void raiseWin();
    void cleanBus(zb::SceneObject& zone);
    void pickBook(zb::SceneObject& zone);
    void pickBag(zb::SceneObject& zone);
    void stopAtKid(zb::SceneObject& zone);
    void passCheckPoint(zb::SceneObject& zone);
    void washFace(zb::SceneObject& zone);
    void boardBus(zb::SceneObject& zone);
    void crossFinishLine(zb::SceneObject& zone);

    // The level's structure; each is null when the scene lacks it.
    zb::SceneObject* levelRoot() const;
    zb::SceneObject* goalChain() const;
    zb::SceneObject* kidGroup() const;
    void advanceGoalChain() const;

    // Steps on the level director's objects; each skips a reference the scene did not set.
    void show(const ObjectRef& target, bool shown) const;
    void setJoystick(bool on) const;
    void setDrivingControls(bool on) const;
    void setBusDrag(float drag) const;
    void setCameraView(int view) const;
    void pullCameraBack(float by) const;
    void setCharacterWalking(bool pick) const;
    void setCharacterFlag(const char* flag, bool value) const;
    void hideOnFootButtons() const;
    void destroy(const ObjectRef& target, float delay = 0) const;
    // Puts `what` on `where`: the position, then the rotation.
    static void copyPose(zb::SceneObject* what, const zb::SceneObject& where);
    zb::SceneObject* bus() const;
    zb::SceneObject* character() const;
    VehicleCamera* followCamera() const;
};
