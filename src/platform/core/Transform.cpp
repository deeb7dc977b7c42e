/*
 * Works out world poses on demand from local values and the parent chain. A change marks the
 * subtree stale and tells its watchers; the next read runs refresh, which brings the ancestors up
 * to date first. World-space setters convert into the parent's space and store local values. The
 * heard flags let repeated moves skip a subtree nobody has read since, so reading or adding a
 * child must clear its parent's childrenHeard_.
 */
#include "platform/core/Transform.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

namespace zb {

void Transform::refresh() const {
    if (parent_) {
        const WorldPose& up = parent_->transform().pose();
        pose_.position = up.position + up.rotation * localPosition_.scaled(up.scale);
        pose_.rotation = up.rotation * localRotation_;
        pose_.scale = up.scale.scaled(localScale_);
        // This child is fresh again, so the parent's next move must walk its children.
        parent_->transform().childrenHeard_ = false;
    } else {
        pose_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

// Marks its subtree stale and tells the watchers there; whether they all will read the pose again.
bool Transform::markStale(const Transform& origin, bool poseOnly) {
    // Several moves between two reads count as one change.
    if (!stale_) ++revision_;
    stale_ = true;
    bool heard = true;
    // The &= does not short-circuit: every watcher is told even after one has answered false.
    for (Watcher* w : watchers_) heard &= w->placeMayHaveChanged(origin, poseOnly);
    if (!childrenHeard_) {
        bool below = true;
        for (SceneObject* c : children_) below &= c->transform().changed(origin, poseOnly);
        childrenHeard_ = below;
    }
    heard_ = heard && childrenHeard_;
    return heard_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * local.scaled(worldScale());
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = worldScale();
    Vec3 local = rotation().inverse() * (world - position());
    // An axis scaled to zero gives 0 instead of a division by zero: scale (2, 0, 1) turns (4, 3,
    // 1) into (2, 0, 1).
    return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    setLocalRotation(parent_ ? parent_->transform().rotation().inverse() * world : world);
}

void Transform::setPose(Vec3 position, Quat rotation) {
    Vec3 p = parent_ ? parent_->transform().inverseTransformPoint(position) : position;
    // Normalised as in setLocalRotation, so that the bit comparison below is of like with like.
    Quat r = (parent_ ? parent_->transform().rotation().inverse() * rotation : rotation).normalized();
    if (sameBits(p, localPosition_) && sameBits(r, localRotation_)) return;
    localPosition_ = p;
    localRotation_ = r;
    moved(true);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = Quat::angleAxis(degrees, axis);
    // Half a turn about the y axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 point, Vec3 up) {
    Vec3 dir = point - position();
    // Normalised here as lookRotation would, from the length already taken.
    if (float length = dir.length(); length > 1e-6f) setRotation(Quat::lookAlong(dir / length, up));
}

void Transform::setParent(SceneObject* parent, bool keepWorldPose) {
    // Refuses a cycle; isDescendantOf counts the object itself, so it cannot become its own parent
    // either.
    if (parent == parent_ || (parent && parent->transform().isDescendantOf(owner_))) return;
    // Read before unlinking, while the pose still follows from the old parent.
    Vec3 pos = position();
    Quat rot = rotation();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &owner_));
    }
    parent_ = parent;
    if (parent_) {
        parent_->transform().children_.push_back(&owner_);
        parent_->transform().childrenHeard_ = false;
    }
    // Not pose-only, since another parent can change the world scale too.
    moved();
    // Only position and rotation are restored; the local scale stays and now applies under the new
    // parent.
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
    }
    owner_.world().refreshSubtree(owner_);  // a new parent may hide or show it
}

SceneObject* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

bool Transform::isDescendantOf(const SceneObject& ancestor) const {
    for (SceneObject* p = &owner_; p; p = p->transform().parent())
        if (p == &ancestor) return true;
    return false;
}

}  // namespace zb
