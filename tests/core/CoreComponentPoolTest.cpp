#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/CoreKit.hpp"

using namespace zb;

namespace {

// A component that fills its own bytes with one value, to see that no other shares them.
template <size_t N>
struct Filled : Component {
    std::array<uint8_t, N> bytes;
    explicit Filled(uint8_t v) { bytes.fill(v); }
    bool intact(uint8_t v) const {
        for (uint8_t b : bytes)
            if (b != v) return false;
        return true;
    }
};

}  // namespace

// Slots of every size class, and a component too large for any, freed and taken again while
// others live: none overlaps another and each starts on a cache line.
TEST(CoreComponentPool, ComponentsOfEverySizeKeepTheirOwnLineAlignedMemory) {
    World w;
    std::vector<SceneObject*> objects;
    auto fill = [&](int round) {
        for (int i = 0; i < 60; ++i) {
            SceneObject& o = w.create("o");
            uint8_t v = static_cast<uint8_t>(round * 60 + i);
            o.add<Filled<8>>(v);
            o.add<Filled<200>>(v);
            o.add<Filled<5000>>(v);
            objects.push_back(&o);
        }
    };
    auto expectIntact = [&] {
        for (const auto& o : w.objects()) {
            if (!o->alive()) continue;
            uint8_t v = o->get<Filled<8>>()->bytes[0];
            for (const auto& c : o->components()) EXPECT_EQ(reinterpret_cast<uintptr_t>(c.get()) % 64, 0u);
            EXPECT_TRUE(o->get<Filled<200>>()->intact(v));
            EXPECT_TRUE(o->get<Filled<5000>>()->intact(v));
        }
    };
    fill(0);
    for (size_t i = 0; i < objects.size(); i += 2) w.destroy(*objects[i]);
    w.frame(kStep);  // frees them
    fill(1);
    expectIntact();
}
