#pragma once

#include <cstdint>
#include <random>

namespace SoundGen {

// A seeded generator per clip, so every run writes the same files.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_gen(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_gen); }
    // White noise in [-1, 1].
    double Noise() { return Uniform(-1.0, 1.0); }

private:
    std::mt19937 m_gen;
};

}  // namespace SoundGen
