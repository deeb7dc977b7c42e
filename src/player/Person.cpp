/*
 * Moves a level on when a steered body enters, stays in or leaves a tagged zone, or bumps into
 * something. Immediate effects happen in the entry branches, and whatever has to wait goes to a
 * coroutine started with startSequence. Both reach the bus, walker, camera and goals through GM,
 * with lookups that give null when a link is absent, so that step is skipped. The book, bag and
 * bus-cleaning branches take the stick away and rely on their sequence to hand it back while the
 * level goes on.
 */
#include "player/Person.hpp"

#include <cmath>
#include <numbers>

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

namespace {

bool tagged(const zb::SceneObject& o, const char* tag) { return o.tag() == tag; }

// Turns a walker about the vertical to face a point; a point straight above or below it (or
// on it) leaves it as it is.
void face(zb::SceneObject& walker, zb::Vec3 point) {
    zb::Vec3 to = point - walker.transform().position();
    // The squared horizontal length is compared, so 1e-8 stands for a distance of 0.0001 units;
    // closer than that there is no usable direction.
    if (to.x * to.x + to.z * to.z < 1e-8f) return;
    // With x as the first argument, yaw 0 looks along +Z and an offset of (1, 0, 0) gives 90
    // degrees.
    float yaw = std::atan2(to.x, to.z) * 180 / std::numbers::pi_v<float>;
    walker.transform().setAngles({0, yaw, 0});
}

}  // namespace

void Person::onStart() { anim = object().get<zb::Animator>(); }

// Every entry is tested in this order; a zone carries one tag, so at most one runs.
void Person::onZoneEnter(zb::Collider& collider) {
    zb::SceneObject& zone = collider.object();
    if (tagged(zone, "DestroyBus")) raiseDamage();
    if (tagged(zone, "Detect")) startSequence(detect());
    if (tagged(zone, "BusClean")) cleanBus(zone);
    if (tagged(zone, "BookPick")) pickBook(zone);
    if (tagged(zone, "BagPick")) pickBag(zone);
    if (tagged(zone, "KidPick")) stopAtKid(zone);
    if (tagged(zone, "CheckPoint")) passCheckPoint(zone);
    if (tagged(zone, "WashFace")) washFace(zone);
    if (tagged(zone, "sit")) boardBus(zone);
    if (tagged(zone, "finishLine")) crossFinishLine(zone);
}

// The bay is two zones; standing in both at once completes the parking.
void Person::onZoneStay(zb::Collider& collider) {
    zb::SceneObject& zone = collider.object();
    if (tagged(zone, "Front")) Front = true;
    if (tagged(zone, "Back")) Back = true;
    // Each call reports a single zone, so the two flags carry one half of the bay over to the call
    // for the other.
    if (!Front || !Back) return;
    // The block needs both flags, so clearing this one holds it back until a Front zone reports
    // again.
    Front = false;
    if (GameManager* gm = GM.get()) show(gm->parkBlink, true);
    zone.setShown(false);
    // The high drag holds the bus during the six seconds waitcorotuine lets pass before it raises
    // the win.
    setBusDrag(100);
    startSequence(waitcorotuine(zone));
}

void Person::onZoneLeave(zb::Collider& collider) {
    zb::SceneObject& zone = collider.object();
    if (!tagged(zone, "Front") && !tagged(zone, "Back")) return;
    // Leaving either half clears both flags; a half that is still occupied sets its own again at
    // its next stay call.
    Front = false;
    Back = false;
    if (GameManager* gm = GM.get()) show(gm->parkBlink, false);
}

void Person::onCollisionBegin(zb::Collision& collision) {
    if (zb::SceneObject* other = collision.gameObject(); other && tagged(*other, "Hit")) raiseDamage();
}

// ---------------------------------------------------------------------------------------------
// The entry branches.

void Person::raiseDamage() {
    if (GameManager* gm = GM.get()) gm->damage = true;
}

void Person::raiseWin() {
    if (GameManager* gm = GM.get()) gm->win = true;
}

void Person::cleanBus(zb::SceneObject& zone) {
    // The stick is taken before the sequence starts because BusClean hands it straight back for a
    // zone name it does not know; in the other order it could end up off.
    setJoystick(false);
    // Only the rotation is copied, so the walker turns the way the zone was placed but keeps its
    // position.
    if (zb::SceneObject* walker = character()) walker->transform().setRotation(zone.transform().rotation());
    startSequence(BusClean(zone));
}

void Person::pickBook(zb::SceneObject& zone) {
    setJoystick(false);
    if (zb::SceneObject* walker = character()) walker->transform().setRotation(zone.transform().rotation());
    startSequence(bookPick(zone));
}

// The bag target is child 1 of the current goal; without one the walker keeps its facing.
void Person::pickBag(zb::SceneObject& zone) {
    setJoystick(false);
    zb::SceneObject* chain = goalChain();
    zb::SceneObject* goal = chain ? chain->child(0) : nullptr;
    zb::SceneObject* target = goal ? goal->child(1) : nullptr;
    if (zb::SceneObject* walker = character(); walker && target) face(*walker, target->transform().position());
    startSequence(bagPick(zone));
}

void Person::stopAtKid(zb::SceneObject& zone) {
    // The bus takes the zone's exact pose, so every stop at a kid begins from the placed position
    // however the player drove in.
    copyPose(bus(), zone);
    destroy(zone, 0.2f);
    advanceGoalChain();
    startSequence(KidPick());
}

void Person::passCheckPoint(zb::SceneObject& zone) {
    destroy(zone);
    advanceGoalChain();
}

void Person::washFace(zb::SceneObject& zone) {
    if (zb::Animator* own = anim.get()) {
        own->setBool("walk", false);
        own->setBool("run", false);
    }
    GameManager* gm = GM.get();
    if (gm) show(gm->SprintBtn, false);
    // This branch starts no sequence, so the stick stays off until something else turns it on.
    setJoystick(false);
    copyPose(character(), zone);
    destroy(zone);
    // The zone is used up even without a GameManager; only the fade and the wash button need one.
    if (!gm) return;
    gm->ImageFade();
    show(gm->washBtn, true);
}

void Person::boardBus(zb::SceneObject& zone) {
    destroy(zone);
    advanceGoalChain();
    startSequence(carSit());
}

void Person::crossFinishLine(zb::SceneObject& zone) {
    zone.setShown(false);
    hideOnFootButtons();
    if (GameManager* gm = GM.get()) gm->mapOff();
    setDrivingControls(false);
    if (GameManager* gm = GM.get()) show(gm->CutScenePannel, true);
    // An Animator on this body tells a walker from the bus: the walker is put into idle, while a
    // body without one has the bus slowed by drag 5.
    if (zb::Animator* own = anim.get()) {
        own->setBool("walk", false);
        own->setBool("run", false);
        own->setBool("idle", true);
    } else {
        setBusDrag(5);
    }
    setJoystick(false);
    startSequence(LevelUp());
}

// ---------------------------------------------------------------------------------------------
// The level's structure.

zb::SceneObject* Person::levelRoot() const {
    GameManager* gm = GM.get();
    // Levels count from 1 and the list from 0: with 12 entries, Level 12 reads levels[11], while 0
    // and 13 give null.
    if (!gm || gm->Level < 1 || gm->Level > static_cast<int>(gm->levels.size())) return nullptr;
    return gm->levels[gm->Level - 1].get();
}

zb::SceneObject* Person::goalChain() const {
    // The level root is read by child position, 0 for the goals and 1 for the kids, so reordering
    // them in the scene would misdirect every goal and kid step.
    zb::SceneObject* root = levelRoot();
    return root ? root->child(0) : nullptr;
}

zb::SceneObject* Person::kidGroup() const {
    zb::SceneObject* root = levelRoot();
    return root ? root->child(1) : nullptr;
}

// Shows the next goal; the caller removes the one reached.
void Person::advanceGoalChain() const {
    // Counts on the reached goal still being child 0, which makes child 1 the next. When there is
    // no next goal, nothing is shown.
    zb::SceneObject* chain = goalChain();
    if (zb::SceneObject* next = chain ? chain->child(1) : nullptr) next->setShown(true);
}

// ---------------------------------------------------------------------------------------------
// Steps on the level director's objects.

void Person::show(const ObjectRef& target, bool shown) const {
    if (zb::SceneObject* o = target.get()) o->setShown(shown);
}

void Person::setJoystick(bool on) const {
    GameManager* gm = GM.get();
    zb::Joystick* stick = gm && gm->JoyStick ? gm->JoyStick->get<zb::Joystick>() : nullptr;
    if (stick) stick->activated = on;
}

void Person::setDrivingControls(bool on) const {
    GameManager* gm = GM.get();
    if (zb::Canvas* canvas = gm ? gm->vehicleControlsCanvas.get() : nullptr) canvas->setEnabled(on);
}

void Person::setBusDrag(float drag) const {
    zb::SceneObject* vehicle = bus();
    if (zb::RigidBody* body = vehicle ? vehicle->get<zb::RigidBody>() : nullptr) body->drag = drag;
}

void Person::setCameraView(int view) const {
    if (VehicleCamera* cam = followCamera()) cam->Switch = view;
}

void Person::pullCameraBack(float by) const {
    // Adds to the current distance, and nothing in this class takes it off again: the 1 from
    // detect and the 3 from LevelUp on level 3 make 4.
    if (VehicleCamera* cam = followCamera()) cam->distance += by;
}

// Stops the steered walker, picking up (pick true) or not.
void Person::setCharacterWalking(bool pick) const {
    setCharacterFlag("walk", false);
    setCharacterFlag("run", false);
    setCharacterFlag("pick", pick);
}

void Person::setCharacterFlag(const char* flag, bool value) const {
    // The flag goes to the GameManager's Character and not to this body's own `anim`, so a
    // sequence drives the walker whichever body entered the zone.
    zb::SceneObject* walker = character();
    if (zb::Animator* animator = walker ? walker->get<zb::Animator>() : nullptr) animator->setBool(flag, value);
}

void Person::hideOnFootButtons() const {
    GameManager* gm = GM.get();
    if (!gm) return;
    show(gm->SprintBtn, false);
    show(gm->pauseButton, false);
    show(gm->infoBtn, false);
}

void Person::destroy(const ObjectRef& target, float delay) const {
    if (zb::SceneObject* o = target.get()) world().destroy(*o, delay);
}

void Person::copyPose(zb::SceneObject* what, const zb::SceneObject& where) {
    // Callers pass bus() or character() unchecked, and either may be null.
    if (!what) return;
    what->transform().setPosition(where.transform().position());
    what->transform().setRotation(where.transform().rotation());
}

zb::SceneObject* Person::bus() const {
    GameManager* gm = GM.get();
    // The first entry of playerCar counts as the bus; an empty list gives null, which callers must
    // test.
    return gm && !gm->playerCar.empty() ? gm->playerCar[0].get() : nullptr;
}

zb::SceneObject* Person::character() const {
    GameManager* gm = GM.get();
    return gm ? gm->Character.get() : nullptr;
}

VehicleCamera* Person::followCamera() const {
    GameManager* gm = GM.get();
    return gm && gm->MainCamera ? gm->MainCamera->get<VehicleCamera>() : nullptr;
}
