#include "player/FriendDino.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Minimap.hpp"

namespace {

using namespace std::string_view_literals;

constexpr float kReach = 5;
constexpr float kFade = 0.2f;  // seconds of every cross-fade
constexpr const char* kEnemyTag = "Enemy";

// Asked every frame with the clip playing most of the time: the names' lengths are known here.
void fade(zb::SceneObject& o, std::string_view clip) {
    if (zb::Animator* a = o.get<zb::Animator>(); a && a->clip() != clip) a->crossFade(std::string(clip), kFade);
}

}  // namespace

void FriendDino::onStart() { FindEnemy(); }

void FriendDino::FindEnemy() {
    Enemy = world().findWithTag(kEnemyTag);
}

void FriendDino::onFrame() {
    if (Enemy) {
        distance = zb::Vec3::distance(transform().position(), Enemy->transform().position());
        faceEnemy();
    }
    if (distance <= kReach) attack();
    else walk();
}

// Turns about the vertical axis only; a prey right above or below leaves the facing alone.
void FriendDino::faceEnemy() {
    zb::Vec3 to = Enemy->transform().position() - transform().position();
    to.y = 0;
    if (to.length() < 1e-4f) return;
    const Facing wanted{std::atan2(to.x, to.z) * 180 / 3.14159265f, parentRotation(), transform().localRotation()};
    if (sameBits(wanted, facing_)) return;
    transform().setAngles({0, wanted.yaw, 0});
    facing_ = {wanted.yaw, wanted.parentRotation, transform().localRotation()};
}

// The same heading under the same parent turn, from the rotation that heading gave, would give
// that rotation again bit for bit: walking straight at a prey keeps it most frames.
zb::Quat FriendDino::parentRotation() const {
    const zb::SceneObject* up = transform().parent();
    return up ? up->transform().rotation() : zb::Quat::identity();
}

bool FriendDino::sameBits(const Facing& a, const Facing& b) { return std::memcmp(&a, &b, sizeof(Facing)) == 0; }

void FriendDino::attack() {
    if (!Enemy) {
        fade(object(), "Idle"sv);
        if (GM && (GM->Level == 5 || GM->Level == 10) && !wonLevel_) {
            wonLevel_ = true;
            GM->win = true;
        }
        return;
    }
    fade(object(), "Attack"sv);
    if (knockingOut_.get() != Enemy.get()) knockOut(*Enemy);
}

void FriendDino::knockOut(zb::SceneObject& prey) {
    world().log().write("dig v");
    fade(prey, "Stand Die"sv);
    if (auto* marker = prey.get<zb::MinimapMarker>()) marker->on = false;
    knockingOut_ = prey;
    startSequence(dead());
}

zb::Coroutine FriendDino::dead() {
    co_await zb::seconds(1.5);
    if (Enemy && distance <= kReach) Enemy->setShown(false);
    knockingOut_ = {};
    FindEnemy();
}

void FriendDino::walk() {
    const bool running = GM && (GM->Level == 9 || GM->Level == 10);
    transform().translate({0, 0, (running ? 6.0f : 4.0f) * world().time().deltaTime});
    fade(object(), running ? "Run"sv : "Walk"sv);
}
