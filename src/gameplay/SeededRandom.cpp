/*
 * Steps a 64-bit linear congruential state and scrambles the old state into each 32-bit output.
 */
#include "gameplay/SeededRandom.h"

// The increment is forced odd, which the full 2^64 period needs.
SeededRandom::SeededRandom(std::uint64_t seed) : m_increment((seed << 1u) | 1u) {
    Next();
    m_state += 0x853c49e6748fea9bULL ^ seed;
    Next();
}

std::uint32_t SeededRandom::Next() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int SeededRandom::Below(int n) {
    // Returns before Next, leaving the sequence unmoved.
    if (n <= 0) return 0;
    return static_cast<int>(Next() % static_cast<std::uint32_t>(n));
}

float SeededRandom::Range(float min, float max) {
    // 24 random bits: exactly representable, so the same on every machine.
    const float unit = static_cast<float>(Next() >> 8u) / static_cast<float>((1u << 24u) - 1u);
    return min + (max - min) * unit;
}
