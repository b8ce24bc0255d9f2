#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's seedable random generator. A headless run seeds it with a fixed value
// so runs repeat exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : m_engine(seed) {}

    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    // A uniformly drawn integer with minInclusive <= i < maxExclusive; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_engine);
    }
    // A uniformly drawn float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(m_engine);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 m_engine;
};

}  // namespace engine
