#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/core/World.hpp"

using namespace zb;

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose worked out from the local ones alone, as the kept one must always be.
Pose fromLocals(const SceneObject& o) {
    const Transform& t = o.transform();
    if (!o.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose up = fromLocals(*o.parent());
    return {up.position + up.rotation * t.localPosition().scaled(up.scale), up.rotation * t.localRotation(),
            up.scale.scaled(t.localScale())};
}

void expectKeptPoseIsCurrent(const std::vector<SceneObject*>& objects) {
    for (const SceneObject* o : objects) {
        SCOPED_TRACE(o->name());
        Pose want = fromLocals(*o);
        const Transform& t = o->transform();
        EXPECT_NEAR(Vec3::distance(t.position(), want.position), 0, 1e-3f);
        EXPECT_GT(std::abs(t.rotation().dot(want.rotation)), 1 - 1e-5f);
        EXPECT_NEAR(Vec3::distance(t.worldScale(), want.scale), 0, 1e-4f);
    }
}

}  // namespace

// A chain and a side branch moved, turned, scaled and re-parented at random, reading poses in
// between (so that some are kept fresh and some go stale): every object's world pose is always
// what its ancestors' local poses make it.
TEST(CoreTransform, KeptWorldPoseFollowsEveryChangeAboveIt) {
    World w;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(&w.create("o" + std::to_string(i), i == 0 ? nullptr : objects[i == 4 ? 1 : i - 1]));
    std::mt19937 random(7);
    auto pick = [&] { return objects[random() % objects.size()]; };
    auto value = [&] { return std::uniform_real_distribution<float>(-3, 3)(random); };
    auto vec = [&] { return Vec3{value(), value(), value()}; };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        Transform& t = pick()->transform();
        switch (random() % 9) {
            case 0: t.setLocalPosition(vec()); break;
            case 1: t.setLocalAngles(vec() * 60); break;
            case 2: t.setLocalScale(Vec3{1.5f, 0.5f, 2} * (0.5f + (random() % 3) * 0.5f)); break;
            case 3: t.setPosition(vec()); break;
            case 4: t.setRotation(Quat::euler(vec() * 60)); break;
            case 5: t.translate(vec()); break;
            case 6: t.rotateAround(vec(), Vec3::up(), value() * 30); break;
            case 7: t.setParent(random() % 4 ? pick() : nullptr, random() % 2); break;
            case 8: pick()->transform().position(); break;  // a read between changes
        }
        if (round % 3 == 0) expectKeptPoseIsCurrent(objects);
    }
    expectKeptPoseIsCurrent(objects);
}

// What a cache of anything worked out from an object's place compares: a change above it, a
// new parent, being shown, hidden or doomed each give a new revision; reading does not.
TEST(CoreTransform, RevisionChangesWithEveryChangeAboveIt) {
    World w;
    SceneObject& root = w.create("root");
    SceneObject& mid = w.create("mid", &root);
    SceneObject& leaf = w.create("leaf", &mid);
    SceneObject& other = w.create("other");
    const Transform& t = leaf.transform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    for (const Case& c : std::vector<Case>{
             {"root moved", [&] { root.transform().setLocalPosition({1, 2, 3}); }},
             {"mid turned", [&] { mid.transform().setLocalAngles({0, 30, 0}); }},
             {"root scaled", [&] { root.transform().setLocalScale({2, 2, 2}); }},
             {"root moved twice", [&] { root.transform().translate({1, 0, 0}); root.transform().translate({1, 0, 0}); }},
             {"new parent", [&] { mid.transform().setParent(&other, false); }},
             {"root hidden", [&] { other.setShown(false); }},
             {"root shown", [&] { other.setShown(true); }},
             {"mid doomed", [&] { w.destroy(mid); }},
         }) {
        SCOPED_TRACE(c.what);
        uint64_t before = t.revision();
        EXPECT_EQ(t.revision(), before);
        t.position();
        EXPECT_EQ(t.revision(), before);
        c.change();
        EXPECT_NE(t.revision(), before);
    }
}

// A watcher may let a change pass without reading the pose (a cache that does not depend on
// it); it is still told of every later one, above it or on it, with where each began and whether
// it only moved or turned.
TEST(CoreTransform, AWatcherThatLetsAChangePassHearsTheNextOnes) {
    World w;
    SceneObject& root = w.create("root");
    SceneObject& mid = w.create("mid", &root);
    SceneObject& leaf = w.create("leaf", &mid);
    struct Listener : Transform::Watcher {
        std::vector<std::pair<const Transform*, bool>> heard;
        bool placeMayHaveChanged(const Transform& origin, bool poseOnly) override {
            heard.emplace_back(&origin, poseOnly);
            return false;
        }
    } listener;
    leaf.transform().watch(listener);
    leaf.transform().position();  // from a fresh pose on, every change is told
    root.transform().setLocalPosition({1, 0, 0});
    mid.transform().setLocalPosition({0, 1, 0});
    root.transform().setPose({2, 0, 0}, Quat::euler({0, 90, 0}));
    leaf.transform().setLocalScale({2, 2, 2});
    mid.setShown(false);
    leaf.transform().unwatch(listener);
    const Transform *r = &root.transform(), *m = &mid.transform(), *l = &leaf.transform();
    EXPECT_EQ(listener.heard, (std::vector<std::pair<const Transform*, bool>>{{r, true}, {m, true}, {r, true}, {l, false}, {m, false}}));
    EXPECT_NEAR(Vec3::distance(leaf.transform().position(), {2, 1, 0}), 0, 1e-5f);
}

// A watcher that will read the pose again is told once, then again only after a read; one that
// lets changes pass, on a child that joined since, hears each. Their siblings, never read, stay
// quiet all along.
TEST(CoreTransform, AWatcherIsToldAgainOnceItsPoseWasRead) {
    World w;
    SceneObject& body = w.create("body");
    for (int i = 0; i < 3; ++i) w.create("part", &body);
    struct Counter : Transform::Watcher {
        explicit Counter(bool reads) : reads(reads) {}
        bool reads;
        int told = 0;
        bool placeMayHaveChanged(const Transform&, bool) override {
            ++told;
            return reads;
        }
    } reader{true}, passer{false};
    SceneObject& watched = w.create("watched", &body);
    watched.transform().watch(reader);
    auto move = [&, x = 0.0f]() mutable { body.transform().setLocalPosition({x += 1, 0, 0}); };
    watched.transform().position();
    move();
    move();
    EXPECT_EQ(reader.told, 1);
    watched.transform().position();
    move();
    move();
    EXPECT_EQ(reader.told, 2);
    body.transform().position();  // the body is read again, none of its parts
    SceneObject& joined = w.create("joined");
    joined.transform().watch(passer);
    joined.transform().setParent(&body, false);
    move();
    EXPECT_EQ(passer.told, 2);
    EXPECT_EQ(reader.told, 2);
    watched.transform().unwatch(reader);
    joined.transform().unwatch(passer);
}

// Setting what is already there, bit for bit, is no change: a scene that re-places still things
// every frame leaves the caches of their places alone. The least change still counts.
TEST(CoreTransform, SettingTheSamePoseIsNoChange) {
    World w;
    SceneObject& root = w.create("root");
    SceneObject& leaf = w.create("leaf", &root);
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalAngles({10, 20, 30});
    root.transform().setLocalScale({2, 2, 2});
    const Transform& t = leaf.transform();
    const uint64_t before = t.revision();
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalAngles({10, 20, 30});
    root.transform().setLocalScale({2, 2, 2});
    root.transform().setPosition(root.transform().position());
    root.transform().setRotation(root.transform().rotation());
    EXPECT_EQ(t.revision(), before);
    root.transform().setLocalPosition({1, 2, std::nextafter(3.0f, 4.0f)});
    EXPECT_NE(t.revision(), before);
}
