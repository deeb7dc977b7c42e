#include "platform/packages/VehicleDrivingLanes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using zb::Quat;
using zb::Vec3;
namespace lanes = zb::lanes;

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Vectors of every kind the wheels meet, and those whose rounding or sign is easiest to get
// wrong: signed zeros, axes, tiny and huge components, a NaN.
std::vector<Vec3> samples() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vec3> v{{0, 0, 0},     {-0.0f, 0, -0.0f}, {0, 1, 0},         {1, 0, 0},     {0, 0, 1},
                        {0, -1, -0.0f}, {1e-7f, -3e-8f, 2e-7f}, {3e7f, -1e6f, 7e5f}, {nan, 1, 2}, {0.5f, -0.25f, 1e-3f}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-40, 40);
    for (int i = 0; i < 60; ++i) v.push_back({any(random), any(random), any(random)});
    return v;
}

// Each lane sum is Vec3's own, to the bit, so that the wheels' lane arithmetic drives the bus
// exactly as the plain one did.
TEST(VehicleDrivingLanes, EachSumIsVec3sToTheBit) {
    const std::vector<Vec3> all = samples();
    for (Vec3 a : all) {
        EXPECT_TRUE(sameBits(lanes::vec(lanes::of(a)), a));
        EXPECT_TRUE(sameBits(lanes::length(lanes::of(a)), a.length()));
        EXPECT_TRUE(sameBits(lanes::vec(lanes::normalized(lanes::of(a))), a.normalized()));
        for (Vec3 b : all) {
            SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z << " with " << b.x << "," << b.y << "," << b.z);
            EXPECT_TRUE(sameBits(lanes::dot(lanes::of(a), lanes::of(b)), a.dot(b)));
            EXPECT_TRUE(sameBits(lanes::vec(lanes::cross(lanes::of(a), lanes::of(b))), a.cross(b)));
            const Quat q = Quat{a.x, a.y, a.z, b.x}.normalized();
            EXPECT_TRUE(sameBits(lanes::vec(lanes::turned(q, lanes::of(b))), q * b));
        }
    }
}

}  // namespace
