#pragma once
#include <cstddef>
#include <cstdint>
#include <random>

namespace zb {

// What a run draws at random; seeded from the "seed" setting, so that a run can be replayed.
class Random {
public:
    void seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform over 0 .. count - 1; count must be at least 1.
    size_t index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(engine_); }

private:
    std::mt19937_64 engine_{std::random_device{}()};
};

}  // namespace zb
