// The shared seedable uniform generator (xorshift128): repeatable across platforms for one seed.
#pragma once

#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) { InitState(seed); }
    void InitState(std::uint32_t seed);

    // Both ends included.
    float Range(float minInclusive, float maxInclusive);
    // Upper end excluded; returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // In [0, 1], both ends included.
    float Value();
    std::uint32_t NextUInt();

private:
    std::uint32_t s_[4] = {};
};

}  // namespace Platform
