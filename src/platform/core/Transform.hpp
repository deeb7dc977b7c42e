#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

class SceneObject;

// Where an object is: local position, rotation and scale under its parent, and its ordered children.
// The world pose is kept and worked out again only after it or an ancestor changed, since deep
// hierarchies are read many times a frame.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Setting what is already there, bit for bit, changes nothing: caches of the pose keep.
    void setLocalPosition(Vec3 p) {
        if (sameBits(p, localPosition_)) return;
        localPosition_ = p;
        moved(true);
    }
    void setLocalRotation(Quat r) {
        r = r.normalized();
        if (sameBits(r, localRotation_)) return;
        localRotation_ = r;
        moved(true);
    }
    void setLocalScale(Vec3 s) {
        if (sameBits(s, localScale_)) return;
        localScale_ = s;
        moved();
    }
    void setLocalAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const { return pose().position; }
    Quat rotation() const { return pose().rotation; }
    Vec3 worldScale() const { return pose().scale; }
    Vec3 angles() const { return rotation().angles(); }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    // Both at once: one change for its watchers, not two.
    void setPose(Vec3 position, Quat rotation);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Moves along the object's own axes.
    void translate(Vec3 localDelta) { setPosition(position() + rotation() * localDelta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 point, Vec3 up = Vec3::up());

    SceneObject* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Changes whenever the world pose may have changed (it or an ancestor moved, or it changed
    // parent) and whenever it or an ancestor was shown, hidden or doomed: what a cache of anything
    // worked out from its place in the scene compares.
    uint64_t revision() const {
        pose();  // from a fresh pose on, the next change is counted
        return revision_;
    }

    // Told of changes to the world pose (see revision) from the first one after the pose was
    // read, for a cache that would rather not read the transform to learn that nothing changed.
    // `origin` is the transform whose own change it is (this one or an ancestor); `poseOnly` when
    // that change only moved or turned it. A watcher answers whether it will read the pose again:
    // one that will is not told again until it has; one that lets the change pass is told of the
    // next ones too, each a walk of the subtree. Whoever watches stops before it goes.
    class Watcher {
    public:
        virtual bool placeMayHaveChanged(const Transform& origin, bool poseOnly) = 0;

    protected:
        ~Watcher() = default;
    };
    void watch(Watcher& w) { watchers_.push_back(&w); }
    void unwatch(Watcher& w) { std::erase(watchers_, &w); }

private:
    friend class SceneObject;
    friend class World;
    struct WorldPose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale = Vec3::one();
    };
    const WorldPose& pose() const {
        if (stale_) refresh();
        return pose_;
    }
    void refresh() const;
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        using Words = std::array<uint32_t, sizeof(T) / 4>;
        return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
    }
    void moved(bool poseOnly = false) { changed(*this, poseOnly); }
    // A stale subtree whose watchers all said they will read the pose again has nothing more to
    // hear (a stale transform's descendants are stale): most of those a move reaches, at no call.
    bool changed(const Transform& origin, bool poseOnly) { return (stale_ && heard_) || markStale(origin, poseOnly); }
    bool markStale(const Transform& origin, bool poseOnly);

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<Watcher*> watchers_;
    mutable WorldPose pose_;
    mutable bool stale_ = false;
    bool heard_ = false;  // stale, and every watcher below will read the pose again
    // Every child stale and heard since the last walk of them, none read or added since: a move
    // has nothing to tell them (a still body's parts under a moving vehicle).
    mutable bool childrenHeard_ = false;
    uint64_t revision_ = 0;
};

}  // namespace zb
