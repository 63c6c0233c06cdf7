#pragma once

#include <cstdint>

// A small generator with a fixed algorithm (PCG32), for content that must come out the same from
// the same seed on every machine: level layouts and the level generator. Game play uses
// Engine::Random.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed);

    std::uint32_t Next();
    // Uniform in [0, n); 0 when n <= 0.
    int Below(int n);
    // Uniform in [min, max].
    float Range(float min, float max);

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};
