// xorshift128 seeded through a small mixing step so that neighbouring seeds differ.
#include "platform/Random.h"

namespace Platform {

// Spreads one seed over four words of state and steps them by xorshift. The float and integer
// draws all go through NextUInt, so the same calls in the same order after seeding repeat the same
// values.
void Random::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (auto& word : s_) {
        x = x * 1812433253u + 1u;
        word = x ^ (x >> 15);
    }
    // From an all-zero state xorshift would yield zero forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

float Random::Value() {
    // 24 bits mapped onto [0, 1] inclusive of 1.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits: -2000000000 to 2000000000 spans 4000000000, too much for an int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

}  // namespace Platform
